// The driver's script reader, checking lines against the driver's own commands. Nothing runs:
// a script that reads must consist of known commands whose arguments passed their checks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "apps/driver/BuiltinCommands.h"
#include "apps/driver/CommandRegistry.h"
#include "apps/driver/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const twinstalks::CommandRegistry* const commands = [] {
        auto* registry = new twinstalks::CommandRegistry();
        twinstalks::BuiltinCommands::addCommands(*registry);
        return registry;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    twinstalks::Script script;
    std::string error;
    if (!script.parse(text, "fuzz.txt", *commands, &error)) {
        FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0);  // names the file and the line
        return 0;
    }
    int previous = 0;
    for (const twinstalks::Script::Line& line : script.getLines()) {
        FUZZ_CHECK(line.number > previous);
        previous = line.number;
        const twinstalks::CommandRegistry::Command* command = commands->find(line.name);
        FUZZ_CHECK(command != nullptr);
        FUZZ_CHECK(!command->check || command->check(line.args, nullptr));
        FUZZ_CHECK(!line.name.empty() && line.name[0] != '#');
    }
    return 0;
}
