/*
 * Turns an errno value into a message: for known errors a Polish phrase with the system's text in
 * brackets, for others the system's text alone. Related codes share a phrase, so ENOSPC and EDQUOT
 * both read as a full disk.
 */
#include "platform/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace kompendium {

std::string SystemErrorText(int error) {
  const char* ours = nullptr;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      ours = "nie ma takiego pliku lub folderu";
      break;
    case EACCES:
    case EPERM:
      ours = "brak prawa zapisu";
      break;
    case EROFS:
      ours = "dysk tylko do odczytu";
      break;
    case ENOSPC:
    case EDQUOT:
      ours = "brak miejsca na dysku";
      break;
    case EFBIG:
      ours = "przekroczona dozwolona wielkosc pliku";
      break;
    case EISDIR:
      ours = "to jest folder, nie plik";
      break;
    case EIO:
      ours = "blad wejscia-wyjscia";
      break;
    default:
      break;
  }
  // ours stays null for an error without a phrase of its own.
  const std::string system = std::strerror(error);
  return ours ? std::string(ours) + " (" + system + ")" : system;
}

}  // namespace kompendium
