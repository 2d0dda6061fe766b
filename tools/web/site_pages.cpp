/*
 * Renders a PageSpec as a full HTML document and names the page files the links point to. The head
 * carries the content security policy and the title. It adds Open Graph tags for pages with a
 * picture, then the stylesheet and the deferred data.js and site.js. The body carries data-screen
 * and data-index for the script, a hidden heading, the frame with its links, and optionally a
 * login screen. Text taken from the spec passes through escape_html.
 */
#include "tools/web/site_pages.h"

#include "console/cp437.h"

namespace bbsdir::web {

namespace {

// Scripts, styles, fonts and pictures come from the site's own files only;
// nothing inline, nothing from elsewhere.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'";

const char* kind_name(PageKind kind) {
  switch (kind) {
    case PageKind::kIntro:
      return "intro";
    case PageKind::kMenu:
      return "menu";
    case PageKind::kBoard:
      return "board";
    case PageKind::kSelection:
      return "selection";
    case PageKind::kEmpty:
      return "empty";
    case PageKind::kFarewell:
      return "farewell";
  }
  // Reached only by a value outside the enum's named kinds, which is then treated as the intro.
  return "intro";
}

}  // namespace

std::string menu_page_file(int page) {
  // Menu and selection pages count from 0 but their files from 1, while board files use the record
  // index as it is: record 0 is board-0.html.
  return "menu-" + std::to_string(page + 1) + ".html";
}
std::string board_page_file(int record) {
  return "board-" + std::to_string(record) + ".html";
}
std::string selection_page_file(int page) {
  return "select-" + std::to_string(page + 1) + ".html";
}

std::string cp437_text(const std::string& bytes) {
  std::string out;
  // Each byte is converted on its own, because CP437 has one byte per character.
  for (char c : bytes)
    out += cp437_to_utf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string page_html(const PageSpec& spec) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  out += kContentSecurityPolicy;
  out +=
      "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      escape_html(spec.title) + "</title>\n";
  // Open Graph tags are written only for a page with a picture. og:url also needs the page's own
  // address.
  if (!spec.picture.empty()) {
    out += "<meta property=\"og:title\" content=\"" + escape_html(spec.title) + "\">\n";
    out += "<meta property=\"og:type\" content=\"website\">\n";
    out += "<meta property=\"og:image\" content=\"" + escape_html(spec.picture) + "\">\n";
    if (!spec.address.empty())
      out += "<meta property=\"og:url\" content=\"" + escape_html(spec.address) + "\">\n";
    // The declared size is always 640 by 400.
    out += "<meta property=\"og:image:width\" content=\"640\">\n";
    out += "<meta property=\"og:image:height\" content=\"400\">\n";
  }
  out +=
      "<link rel=\"stylesheet\" href=\"site.css\">\n"
      "<script src=\"data.js\" defer></script>\n"
      "<script src=\"site.js\" defer></script>\n"
      "</head>\n<body data-screen=\"";
  out += kind_name(spec.kind);
  out += "\" data-index=\"" + std::to_string(spec.index) + "\">\n<h1 class=\"hidden\">" +
         escape_html(spec.heading) + "</h1>\n<main>\n";
  out += frame_html(*spec.frame, spec.links);
  if (spec.login_screen) {
    out += "<section>\n<h2 class=\"screen\">" + escape_html(spec.login_heading) + "</h2>\n";
    // The login screen is drawn without links and with "login-screen" passed in as its third
    // argument.
    out += frame_html(*spec.login_screen, {}, "login-screen");
    out += "</section>\n";
  }
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace bbsdir::web
