#include "app/captions.h"

namespace tessaryn::app {

std::string FileNamePart(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ViewCaption(const std::string &title, int windowWidth, const std::string &path)
{
    const int blanks = windowWidth / 10 - 35;
    const std::string padding(blanks > 0 ? static_cast<std::size_t>(blanks) : 0, ' ');
    return title + padding + "TESSARYN " + padding + " File : " + FileNamePart(path);
}

} // namespace tessaryn::app
