#pragma once

namespace holdara {

// Installs Holdara's catalogue for the system's language, or, where there is
// none, the English one (which holds the plural forms of the English texts).
// Call once the application object exists.
void installTranslations();

}  // namespace holdara
