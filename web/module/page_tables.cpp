// What the page is built from: the parameter table, the cases' names and the
// plot's colours, the same the report, the window and feedzone-cli use.
#include "web/module/page_api.h"

#include "messages/case_names.h"
#include "model/parameter_table.h"
#include "web/module/css_colour.h"
#include "web/module/page_reading.h"

namespace feedzone::web {

std::string PageTables()
{
    Json parameters = Json::array();
    for (const ParameterDescription& parameter : kParameters) {
        parameters.push_back({{"symbol", parameter.symbol},
                              {"label", parameter.label},
                              {"defaultText", parameter.defaultText},
                              {"name", parameter.optionName},
                              {"help", parameter.help},
                              {"axisTitle", parameter.axisTitle}});
    }
    Json colours = Json::array();
    for (const PlotColor& colour : kCaseColors) {
        colours.push_back(CssColour(colour));
    }
    return Json{{"parameters", parameters}, {"caseNames", kCaseNames}, {"caseColours", colours}}.dump();
}

std::string ReadNumberRequest(const std::string& request)
{
    const NumberReading reading = ReadNumber(TextOf(ParseRequest(request), "text"));
    return (reading.value ? Json{{"value", *reading.value}} : Json{{"error", reading.error}}).dump();
}

} // namespace feedzone::web
