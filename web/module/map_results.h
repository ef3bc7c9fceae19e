// The operating map on the page. The request is a JSON text: {"texts",
// "bulkDensity", "p1", "from1", "to1", "steps1", "log1", "p2", ..., "case" (1
// to 4), "quantity" ("Q", "kg_per_h" or "phi")}. The picture comes back as an
// object with its image data as a typed array, rather than as JSON, which would
// hold a number per pixel: {rows, columns, image (RGBA, the first parameter
// across, the second upwards), ticks, axisTitles, title, quantityTitle, low,
// high, limitName, limit (fractions x, y; NaN where the limit does not exist),
// legend, colorBar, values (each point's quantity in the image's order, NaN
// where the case faulted), across and upwards (the axes' values), design (the
// inputs' place as fractions of the axes)}; or {error, field}.
#pragma once

#include "web/module/page_api.h"

#include <emscripten/val.h>

#include <string>

namespace feedzone::web {

emscripten::val MapPicture(const std::string& request, const PageProgress& progress);

} // namespace feedzone::web
