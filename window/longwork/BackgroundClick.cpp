#include "BackgroundClick.h"

#include <utility>

namespace cherepakha {

BackgroundClick::BackgroundClick(ControlledWork work, QObject* parent)
    : QObject(parent), Worker_([this, work = std::move(work)] {
        Report_ = work(Control_);
        // Queued to this object's thread; Qt drops the call if the object has
        // been destroyed by then.
        QMetaObject::invokeMethod(this, &BackgroundClick::Finished, Qt::QueuedConnection);
      }) {}

void BackgroundClick::Join() {
  if (Worker_.joinable()) Worker_.join();
}

BackgroundClick::~BackgroundClick() {
  Control_.Cancel();
  Join();
}

}  // namespace cherepakha
