#pragma once
// The lines both programs' --version print after "NAME VERSION", as GNU
// programs print theirs: who holds the copyright and under which licence
// the program may be shared. The full text is in LICENSE and, installed,
// in /usr/share/doc/cherepakha/copyright.

#include <string_view>

namespace cherepakha {

inline constexpr std::string_view kLicenceNotice =
    "Copyright (c) 2026 The Cherepakha authors.\n"
    "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

}  // namespace cherepakha
