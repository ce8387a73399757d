#include "BackgroundClick.h"

namespace cherepakha {

BackgroundClick::BackgroundClick(Form& form, Button button, QObject* parent)
    : QObject(parent), Worker_([this, &form, button] {
        Report_ = form.Press(button, &Control_);
        // Queued to this object's thread; Qt drops the call if the object has
        // been destroyed by then.
        QMetaObject::invokeMethod(this, &BackgroundClick::Finished, Qt::QueuedConnection);
      }) {}

BackgroundClick::~BackgroundClick() {
  Control_.Cancel();
  Worker_.join();
}

}  // namespace cherepakha
