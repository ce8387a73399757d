#pragma once

// What a person gives the form: the number fields' texts and the buttons,
// shared by the form and the record of its presses.

#include <string>

namespace cherepakha {

// The texts of the three number fields, as UTF-8 bytes; only the bytes
// matter. The command field beside "Выполнить" may hold more than a text, so
// its content is the form's Algo.
struct FieldTexts {
  std::string Ahead;  // step, beside "Вперед"
  std::string Right;  // angle, beside "Вправо"
  std::string Loop;   // repeat count, beside "Цикл"
};

// The buttons of the window, in their tab order.
enum class Button {
  Forward,  // Button1 "Вперед"
  Right,    // Button2 "Вправо"
  Loop,     // Button3 "Цикл"
  Clear,    // Button4 "Очистить"
  Run,      // Button5 "Выполнить"
};

// Whether a form remembers its presses since the last reset (PressRecord):
// the window does, to draw them again into a vector file; the renderer,
// which draws every sink as it goes, does not.
enum class Remembering { Off, Presses };

}  // namespace cherepakha
