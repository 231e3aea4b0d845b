// The module is sought by paths relative to the object that holds this code,
// never by the library path, so that a moved or unpacked tree finds its own.
// A program that links the PDF code in (the fuzz targets, the tests) uses it
// as it is.
#include "imaging/PdfModule.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Exception.h"

#pragma weak zerdali_pdf_calls

// Where the module is sought, relative to the folder of the program or of
// the Python extension that holds the reader: beside it (the build tree),
// then where the installed program and the installed extension find the
// installed one.
#ifndef ZERDALI_PDF_MODULE_FROM_PROGRAM
#define ZERDALI_PDF_MODULE_FROM_PROGRAM "."
#endif
#ifndef ZERDALI_PDF_MODULE_FROM_PYTHON
#define ZERDALI_PDF_MODULE_FROM_PYTHON "."
#endif

namespace {

// The folder of the program, or of the shared object (the Python
// extension) that this code is linked into.
std::filesystem::path OwnFolder() {
  static const char anchor = 0;
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr1(&anchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 && map != nullptr &&
      map->l_name != nullptr && map->l_name[0] != '\0') {
    return std::filesystem::path(map->l_name).parent_path();
  }
  std::error_code failed;
  return std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
}

struct LoadedModule {
  const PdfModuleCalls* Calls = nullptr;
  std::string Failure;  // why it is not loaded
};

LoadedModule Load() {
  if (&zerdali_pdf_calls != nullptr) return {zerdali_pdf_calls(), {}};
  const std::filesystem::path folder = OwnFolder();
  std::string reason = "not beside the reader, nor in its library folder";
  for (const char* relative : {".", ZERDALI_PDF_MODULE_FROM_PROGRAM, ZERDALI_PDF_MODULE_FROM_PYTHON}) {
    const std::filesystem::path path = (folder / relative / PdfModuleFileName).lexically_normal();
    std::error_code failed;
    if (!std::filesystem::exists(path, failed)) continue;
    // Kept loaded for the rest of the process, as poppler expects.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = ::dlerror();
      reason = error != nullptr ? error : "cannot be loaded";
      continue;
    }
    const auto entry = reinterpret_cast<const PdfModuleCalls* (*)()>(::dlsym(module, PdfModuleEntryName));
    const PdfModuleCalls* calls = entry != nullptr ? entry() : nullptr;
    if (calls != nullptr && calls->Version == PdfModuleVersion) return {calls, {}};
    reason = path.filename().string() + " is of another version";
  }
  return {nullptr, reason};
}

const PdfModuleCalls& Module() {
  static const LoadedModule loaded = Load();
  if (loaded.Calls == nullptr) {
    throw Exception(std::string("pdf files are read by the module ") + PdfModuleFileName +
                    ", which could not be loaded (" + loaded.Failure + ")");
  }
  return *loaded.Calls;
}

}  // namespace

PdfDocument::PdfDocument(const std::uint8_t* data, std::size_t size) : calls_(Module()), document_(calls_.Open(data, size)) {}

PdfDocument::~PdfDocument() { calls_.Close(document_); }

int PdfDocument::PageCount(int limit) const { return calls_.PageCount(document_, limit); }

PixHandle PdfDocument::DecodePage(int index, bool fit, int dpi) const {
  return PixHandle(calls_.DecodePage(document_, index, fit, dpi));
}

std::optional<PdfPicture> PdfDocument::PictureAsItIs(int index) const { return calls_.PictureAsItIs(document_, index); }
