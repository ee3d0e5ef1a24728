#pragma once

#include <QString>
#include <optional>

namespace vintra {

// The path of a game resource file inside Vintra's folder, from the resource's name as the
// service lists it. Names separate folders with "\" or "/" and may start with one "\" (the folder
// itself stays implied); repeated separators and "." segments are dropped. Names that would point
// anywhere but a file inside the folder give nothing: an empty name, one that names the folder
// itself, a ".." segment, a leading "/" or "\\" (absolute or network paths) and a drive letter
// ("C:\x", "C:x"), and a name holding a control character (NUL included). Nor may a resource
// replace Vintra's own files: a name whose first segment is one of them (IsVintraOwnName:
// "Data.vt", "configs\x.vt", "\EBWebView\x", "QtWebEngine\x", "logs-1.txt", ...) gives nothing
// either. The caller trims the name beforehand. Links on the way are ResourceFolder's concern.
std::optional<QString> ResourcePath(const QString& vintraFolder, const QString& name);

}  // namespace vintra
