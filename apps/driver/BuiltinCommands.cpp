/*
 * Registers the driver's general script commands and the matching sections of the dump line. Each
 * command comes as a pair: a check that looks only at the words, and a run step that acts on the
 * platform or the stage. The run steps rely on their check having passed and do not report bad
 * words again. Input and focus commands post an event and then run one frame, so its effect is
 * there before the next command.
 */
#include "apps/driver/BuiltinCommands.h"

#include "apps/driver/CommandRegistry.h"
#include "apps/driver/DumpRegistry.h"
#include "apps/driver/SceneName.h"
#include "engine/core/Stage.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

namespace twinstalks {

namespace {

using Args = CommandRegistry::Args;

// Posts what `post` posts, then runs the frame that dispatches it.
CommandRegistry::Run thenOneFrame(void (*post)()) {
    // Only the function pointer is captured, so the lambdas passed in must capture nothing. The
    // arguments can be ignored because these commands are registered with wordCount(0, 0).
    return [post](const Args&, DriverContext& context, std::string*) {
        post();
        context.platform.runFrames(1);
        return true;
    };
}

}  // namespace

void BuiltinCommands::addCommands(CommandRegistry& commands) {
    commands.add(
        "frames", "frames N",
        [](const Args& args, std::string* error) {
            // The value is thrown away here, as a check has no context to act on; the run step
            // parses the word again.
            long count = 0;
            if (args.size() == 1 && CommandRegistry::parseCount(args[0], MAX_FRAMES, count))
                return true;
            // The count of words is tested first, so args[0] is read only when it exists.
            if (error)
                *error = args.size() != 1 ? "takes 1 argument"
                                          : "'" + args[0] + "' is not a whole number from 0 to " +
                                                std::to_string(MAX_FRAMES);
            return false;
        },
        [](const Args& args, DriverContext& context, std::string*) {
            long count = 0;
            // The result needs no test, since the check accepted the same word with the same
            // limit. "frames 0" is valid and asks for no frames.
            CommandRegistry::parseCount(args[0], MAX_FRAMES, count);
            context.platform.runFrames(count);
            return true;
        });

    commands.add(
        "tap", "tap [X Y]",
        [](const Args& args, std::string* error) {
            // No words means a tap in the centre, while a single word falls through to the error
            // below.
            if (args.empty()) return true;
            float x = 0, y = 0;
            if (args.size() == 2 && CommandRegistry::parseNumber(args[0], x) &&
                CommandRegistry::parseNumber(args[1], y))
                return true;
            if (error)
                *error = args.size() != 2 ? "takes no arguments or 2 (X Y)"
                                          : "'" + args[0] + " " + args[1] + "' is not two numbers";
            return false;
        },
        [](const Args& args, DriverContext& context, std::string*) {
            const engine::Size visible = context.platform.getVisibleSize();
            // The default is half the visible size: 480 x 320 gives (240, 160). Two given words
            // replace both coordinates.
            engine::Vec2 point(visible.width * 0.5f, visible.height * 0.5f);
            if (args.size() == 2) {
                CommandRegistry::parseNumber(args[0], point.x);
                CommandRegistry::parseNumber(args[1], point.y);
            }
            context.platform.postTap(point);
            // The tap is only posted above; this frame lets it take effect before the next
            // command.
            context.platform.runFrames(1);
            return true;
        });

    commands.add("back", "back", CommandRegistry::wordCount(0, 0),
                 thenOneFrame([] { engine::Stage::getInstance()->postBackKey(); }));
    commands.add("background", "background", CommandRegistry::wordCount(0, 0),
                 thenOneFrame([] { engine::Stage::getInstance()->postFocus(false); }));
    commands.add("foreground", "foreground", CommandRegistry::wordCount(0, 0),
                 thenOneFrame([] { engine::Stage::getInstance()->postFocus(true); }));

    // No frame is run here, so a script has to run the frames it wants to see first. A failed save
    // becomes the command's own failure, with the platform's message.
    commands.add("screenshot", "screenshot FILE", CommandRegistry::wordCount(1, 1),
                 [](const Args& args, DriverContext& context, std::string* error) {
                     return context.platform.saveScreenshot(args[0], error);
                 });

    commands.add("dump", "dump", CommandRegistry::wordCount(0, 0),
                 [](const Args&, DriverContext& context, std::string*) {
                     context.out << context.dumps.dump() << '\n';
                     // Flushed at once, so a program reading the output through a pipe gets the
                     // line while the driver is still running.
                     context.out.flush();
                     return true;
                 });
}

// The order of these calls is the order of the keys in the dump line. The sections run at each
// dump, not here, so they show the values of that moment.
void BuiltinCommands::addDumpSections(DumpRegistry& dumps, engine::HeadlessPlatform& platform) {
    // Holds a reference, so the platform must live as long as this section may be dumped.
    dumps.add("frame", [&platform](JsonWriter& json) { json.value(platform.getFrameCount()); });
    dumps.add("timeScale", [](JsonWriter& json) {
        json.value(engine::Stage::getInstance()->getScheduler()->getTimeScale());
    });
    dumps.add("scenes", [](JsonWriter& json) {
        json.beginArray();
        // An empty stack still gives a valid value, [].
        for (const auto& scene : engine::Stage::getInstance()->getSceneStack())
            json.value(SceneName::of(scene.get()));
        json.endArray();
    });
    dumps.add("animating",
              [](JsonWriter& json) { json.value(engine::Stage::getInstance()->isAnimating()); });
}

}  // namespace twinstalks
