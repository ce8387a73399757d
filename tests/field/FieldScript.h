#pragma once

// Field operations written as a script of words, for the model's table
// tests, and two small L-systems to show in a field.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FieldModel.h"
#include "LSystem.h"

namespace cherepakha {

// F=F+F rewritten twice: "F+F+F+F".
inline const LSystemExpansion kSmallSystem{{"F", {{'F', "F+F"}}}, 2};
// The dragon rewritten twice: "FX+YF++-FX-YF+".
inline const LSystemExpansion kDragon2{{"FX", {{'X', "X+YF+"}, {'Y', "-FX-Y"}}}, 2};

// Runs a script of field operations, one word each: "type:ab", "paste:xy",
// "bs", "del", "undo", "redo", "to:3" (move to byte 3), "sel:3" (extend the
// selection to byte 3), "all", "left", "right", "word+", "word-", "word@:3"
// (double-click at byte 3), "cut" (remove the selection), "wdel+" and "wdel-"
// (Ctrl+Delete and Ctrl+Backspace), "sep" (end typing), "text:xy" (replace
// the whole text), "system" (show kSmallSystem), "dragon" (show kDragon2).
inline void RunScript(FieldModel& field, const std::string& script) {
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    const size_t colon = word.find(':');
    const std::string op = word.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (op == "type") {
      field.Type(arg);
    } else if (op == "paste") {
      field.Paste(arg);
    } else if (op == "bs") {
      field.Backspace();
    } else if (op == "del") {
      field.Delete();
    } else if (op == "undo") {
      field.Undo();
    } else if (op == "redo") {
      field.Redo();
    } else if (op == "to") {
      field.MoveTo(std::stoul(arg), Selecting::No);
    } else if (op == "sel") {
      field.MoveTo(std::stoul(arg), Selecting::Yes);
    } else if (op == "all") {
      field.SelectAll();
    } else if (op == "left") {
      field.MoveTo(field.PreviousChar(field.Cursor()), Selecting::No);
    } else if (op == "right") {
      field.MoveTo(field.NextChar(field.Cursor()), Selecting::No);
    } else if (op == "word+") {
      field.MoveTo(field.NextWord(field.Cursor()), Selecting::No);
    } else if (op == "word-") {
      field.MoveTo(field.PreviousWord(field.Cursor()), Selecting::No);
    } else if (op == "word@") {
      field.SelectWordAt(std::stoul(arg));
    } else if (op == "cut") {
      field.RemoveSelection();
    } else if (op == "wdel+") {
      field.DeleteWordForward();
    } else if (op == "wdel-") {
      field.DeleteWordBackward();
    } else if (op == "sep") {
      field.Separate();
    } else if (op == "text") {
      field.ReplaceAll(arg);
    } else if (op == "system") {
      field.SetSystem(kSmallSystem);
    } else if (op == "dragon") {
      field.SetSystem(kDragon2);
    } else {
      FAIL() << "unknown operation " << word;
    }
  }
}

}  // namespace cherepakha
