#pragma once

// The compression library's own start-up check: true when the library that was
// loaded matches the one the program was built against and is usable.
//
// Program start calls it before anything else. It lives in a library of its
// own so that a test build can link a replacement.
[[nodiscard]] bool LzoLibraryUsable();
