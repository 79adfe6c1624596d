// Parsing an XML file through the OS-access seam (zos.h), so the paths the
// system reads are the ones tests plant under their fake root.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <libxml/parser.h>

#include "zos.h"

namespace zos_xml {

// Hands the parser the file in pieces: a file of any size never has to fit in
// memory at once.
inline int read_from_fd(void* context, char* buffer, int len) {
  int fd = *static_cast<int*>(context);
  for (;;) {
    ssize_t got = zos_read(fd, buffer, static_cast<size_t>(len));
    if (got >= 0) return static_cast<int>(got);
    if (errno != EINTR) return -1;
  }
}

// The document of the file at path, parsed as by name with the default options
// and the network off for anything it names; null when the file cannot be
// opened or parsed.
inline xmlDocPtr load(const char* path) {
  int fd = zos_open(path, O_RDONLY);
  if (fd < 0) return nullptr;
  xmlDocPtr doc = xmlReadIO(read_from_fd, nullptr, &fd, path, nullptr, XML_PARSE_NONET);
  zos_close(fd);
  return doc;
}

}  // namespace zos_xml
