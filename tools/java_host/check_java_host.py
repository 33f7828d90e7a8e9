#!/usr/bin/env python3
"""The game's shared library inside a real Java VM, driven by the Java host of tools/java_host.

Compiles the host classes, checks the library's own list of host calls and native callbacks
against `javap -s` of those classes, then plays stage 1 from the title through a clear, the
rewarded video and a share, and reads back what the host classes recorded (standard output), what
the game logged (standard error) and the game's report. A second play runs with the Java package
pointing where no host class is: every call falls back and the game still reaches its result.

Every run is under -Xcheck:jni, so a local reference left behind or an exception left pending
shows up as a warning, which fails the test.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HOST_CLASSES = [
    "Pelmora/Pelmora",
    "Incentive/IncentiveActivity",
    "GameUtils/Rewards/HintHelper",
    "GameUtils/Rewards/TwitterRewardHelper",
]
PACKAGE = "net/pelmora/app"
# What JavaHost.THREAD_EVENT holds: a zero character, a character outside the basic plane, kana.
THREAD_EVENT = "E_THREAD \u0000 \U0001F3AE \u30b9\u30c6\u30fc\u30b8"
# The play count stored before the play and the video frequency the host answers: the count is a
# positive multiple of the frequency, so the end of this clear offers the video.
PRESET_PLAY_COUNT = 2
VIDEO_FREQUENCY = 2
# Every play runs with these host settings, the looks that find the buttons as well as the checked
# play. The second video network's readiness throws, so its weight drops out and the first network
# (whose end the host reports at once) always plays.
HOST_SETTINGS = ["javahost.videoFrequency=%d" % VIDEO_FREQUENCY, "javahost.throwFrom=isEnableShowUnityAd"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


class Host:
    def __init__(self, options):
        self.o = options
        self.classes = os.path.join(options.work, "classes")
        self.script = []  # (frame, event)

    def compile(self):
        sources = []
        for root, _, files in os.walk(self.o.sources):
            sources += [os.path.join(root, f) for f in files if f.endswith(".java")]
        subprocess.run([self.o.javac, "-Xlint:all", "-Werror", "-d", self.classes] + sorted(sources), check=True)

    def javap_methods(self):
        """(class path, method, descriptor) of the static methods of the host classes, split into
        plain and native ones."""
        names = [(PACKAGE + "/" + c).replace("/", ".") for c in HOST_CLASSES]
        out = subprocess.run([self.o.javap, "-s", "-cp", self.classes] + names, check=True,
                             capture_output=True, text=True).stdout
        plain, native = set(), set()
        current, pending = None, None
        for line in out.splitlines():
            m = re.match(r'.*class (\S+) ', line)
            if m and not line.startswith(" "):
                current = m.group(1).replace(".", "/")[len(PACKAGE) + 1:]
                continue
            m = re.match(r'\s+(.*) (\w+)\(.*\);$', line)
            if m:
                pending = (m.group(2), " static " in " " + m.group(1) + " ", " native " in " " + m.group(1) + " ")
                continue
            m = re.match(r'\s+descriptor: (\S+)$', line)
            if m and pending:
                name, static, is_native = pending
                if static:
                    (native if is_native else plain).add((current, name, m.group(1)))
                pending = None
        return plain, native

    def java(self, mode_args, properties=(), cwd=None):
        command = [self.o.java, "-Xcheck:jni", "-cp", self.classes] + ["-D" + p for p in properties]
        command += ["net.pelmora.javahost.JavaHost", self.o.library, self.o.natives] + mode_args
        ran = subprocess.run(command, capture_output=True, text=True, timeout=300, cwd=cwd)
        check("WARNING in native method" not in ran.stderr and "FATAL ERROR" not in ran.stderr,
              "the VM's JNI checks complained:\n" + "\n".join(
                  l for l in ran.stderr.splitlines() if "WARNING" in l or "FATAL" in l))
        records = []
        for line in ran.stdout.splitlines():
            try:
                records.append(json.loads(line))
            except json.JSONDecodeError:
                failures.append("not a record line on standard output: " + line)
        return ran, records

    def say(self, frame, event):
        self.script.append((frame, event))

    def play(self, name, until, properties=()):
        """Runs the script so far, quitting at `until`, on a fresh save folder with the preset play
        count. Answers the exit code, the records, standard error and the game's report."""
        folder = os.path.join(self.o.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "preferences.txt"), "w") as f:
            f.write("engine-preferences 1\ni Pelmora_playCount %d\nend 1\n" % PRESET_PLAY_COUNT)
        script = os.path.join(folder, "script.txt")
        with open(script, "w") as f:
            for frame, event in sorted(self.script, key=lambda e: e[0]):
                f.write("%d %s\n" % (frame, event))
            f.write("%d quit\n" % until)
        report = os.path.join(folder, "report.json")
        ran, records = self.java(["run", "--headless", "--resources", self.o.resources, "--writable",
                                  os.path.join(folder), "--input", script, "--report", report],
                                 HOST_SETTINGS + list(properties))
        try:
            with open(report) as f:
                state = json.load(f)
        except (OSError, ValueError):
            state = {"scene": "", "buttons": []}
            failures.append("%s: no report at frame %d\n%s" % (name, until, ran.stderr[-3000:]))
        return ran.returncode, records, ran.stderr, state


def button(state, frame):
    for b in state.get("buttons", []):
        if b["frame"] == frame and b["enabled"]:
            return "%.2f %.2f" % (b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)
    return None


def tap(host, frame, state, name):
    at = button(state, name)
    if not check(at, "no %s on %s at frame %d" % (name, state.get("scene"), frame - 10)):
        raise SystemExit(report_failures())
    host.say(frame, "tap " + at)


def calls(records, name=None):
    found = [r for r in records if "call" in r]
    return [r for r in found if r["call"] == name] if name else found


def report_failures():
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    return 1 if failures else 0


def check_lists(host):
    plain, native = host.javap_methods()
    _, records = host.java(["list"])
    outgoing = {tuple(r["outgoing"].split(" ")) for r in records if "outgoing" in r}
    callbacks = {tuple(r["callback"].split(" ")) for r in records if "callback" in r}
    check(len(outgoing) == 33, "the library lists %d host calls, not 33" % len(outgoing))
    check(outgoing == plain, "host calls differ from the Java classes: only in C++ %s; only in Java %s"
          % (sorted(outgoing - plain), sorted(plain - outgoing)))
    check(len(callbacks) == 5, "the library lists %d native callbacks, not 5" % len(callbacks))
    check(callbacks == native, "native callbacks differ from the Java classes: only in C++ %s; only in Java %s"
          % (sorted(callbacks - native), sorted(native - callbacks)))


def main():
    parser = argparse.ArgumentParser()
    for name in ["javac", "java", "javap", "sources", "library", "natives", "resources", "track", "work"]:
        parser.add_argument("--" + name, required=True)
    o = parser.parse_args()
    shutil.rmtree(o.work, ignore_errors=True)
    os.makedirs(o.work)
    host = Host(o)
    host.compile()
    check_lists(host)

    # Each look is the script so far, cut short at that frame (plays are deterministic).
    _, _, _, title = host.play("look", 60)
    check(title["scene"] == "TitleLayer", "the game did not open on its title: " + title["scene"])
    coins_before = title.get("coins", 0)
    tap(host, 70, title, "title_btn_start.png")
    _, _, _, select = host.play("look", 140)
    tap(host, 150, select, "main_select_stage_1.png")
    host.say(230, "tap 160 240")  # past the help hint
    _, _, _, popup = host.play("look", 290)
    tap(host, 300, popup, "main_popup_btn_play.png")
    play_tap = None
    last_frame = 300
    with open(o.track) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2 and words[1] in ("tap", "press"):
                play_tap = int(words[0])  # the track's last tap presses its play button
            if len(words) >= 2 and words[1] == "joy":
                last_frame = int(words[0]) - play_tap + 300
                host.say(last_frame, " ".join(words[1:]))
            if len(words) >= 2 and words[1] == "quit":
                last_frame = int(words[0]) - play_tap + 300

    # The clear ends on the video offer, which waits for the player.
    _, _, _, offer = host.play("look", last_frame)
    check(offer.get("ending", {}).get("movieOffered"), "no video offered at the end of the clear")
    score = offer.get("ending", {}).get("score", 0)
    check(score > 0, "the clear scored nothing")
    tap(host, last_frame + 10, offer, "main_btn_movie.png")

    # The doubled coins count up, then the result screen follows.
    frame = last_frame + 10
    result = None
    for _ in range(8):
        frame += 300
        _, _, _, result = host.play("look", frame)
        if button(result, "new/ending_btn_twitter.png"):
            break
    tap(host, frame + 10, result, "new/ending_btn_twitter.png")

    code, records, log, final = host.play("play", frame + 60)
    check(code == 0, "the Java host's run ended with %d" % code)
    check(any(r.get("exit") == 0 for r in records), "the Java host did not print the game's exit")
    check_play(records, log, final, score, coins_before)

    # No host classes below the package: every call falls back and the play still ends on the result.
    host.script = [e for e in host.script if e[0] <= last_frame]
    code, records, log, bare = host.play("bare", last_frame + 600, ["pelmora.javaPackage=net/pelmora/absent"])
    check(code == 0, "the run without host classes ended with %d" % code)
    check(not calls(records), "host calls were answered without host classes: %s" % calls(records)[:3])
    check("no class net/pelmora/absent/Pelmora/Pelmora" in log, "a missing host class was not logged")
    check("NativeInterface: getVideoAdFrequency not available" in log, "a missing host method was not logged")
    check(bare["scene"] == "ClearLayer", "without host classes the play ended on %s" % bare["scene"])
    check(bare.get("coins") == coins_before + score,
          "without a video the coins are %s, not %d" % (bare.get("coins"), coins_before + score))
    return report_failures()


def check_play(records, log, final, score, coins_before):
    everything = calls(records)
    check(everything and everything[0]["call"] == "Pelmora/Pelmora.setWindowSize",
          "the first host call was not the window size")
    size = everything[0]["args"] if everything else [0, 0]
    # Design points: 320 wide in portrait, as tall as the device frame's shape makes it.
    check(len(size) == 2 and size[0] == 320.0 and size[1] >= 480.0, "window size reported as %s" % size)
    natives = {r["native"]: r for r in records if "native" in r}
    check(natives.get("Pelmora/Pelmora.windowSizeX", {}).get("result") == size[0] and
          natives.get("Pelmora/Pelmora.windowSizeY", {}).get("result") == size[1],
          "windowSizeX/Y answered %s, not the size reported at launch" % natives)

    scenes = [r["args"][0] for r in calls(records, "Pelmora/Pelmora.onSceneEnter")]
    check(scenes == [1, 5, 0, 6], "scene reports %s, not title, stage select, play, result" % scenes)

    # The video offer: the second network's readiness threw, so its weight dropped out (whether
    # or not it was asked) and the first network played, whose end the host reported inside the call.
    order = [r["call"].split(".")[1] for r in everything]
    video = [n for n in order if n in ("getIncentiveRate_AC", "isEnableShowUnityAd", "showVideoAdColony",
                                       "showVideoUnityAd")]
    check(video == ["getIncentiveRate_AC", "isEnableShowUnityAd", "showVideoAdColony"],
          "video calls %s" % video)
    check(order.count("getVideoAdFrequency") >= 1, "the video frequency was never asked")
    check("isEnableShowUnityAd()Z threw java.lang.IllegalStateException" in log,
          "the Java exception was not logged")
    check("Incentive/IncentiveActivity.videoAdCompleted" in natives, "the video was not answered")
    check(final.get("coins") == coins_before + 2 * score,
          "coins after the watched video: %s, not %d" % (final.get("coins"), coins_before + 2 * score))

    # The result screen: the stage to the leaderboard, the play count to the advertisement and
    # the analytics, the share with its text.
    check([r["args"] for r in calls(records, "Pelmora/Pelmora.rankingReportScore")] == [[1, 1]],
          "leaderboard reports %s" % calls(records, "Pelmora/Pelmora.rankingReportScore"))
    count = PRESET_PLAY_COUNT + 1
    check([r["args"] for r in calls(records, "Pelmora/Pelmora.showOptionalAd")] == [[count]],
          "interstitial with count %s" % calls(records, "Pelmora/Pelmora.showOptionalAd"))
    check([r["args"] for r in calls(records, "Pelmora/Pelmora.reportFlurryWithGameCount")] == [[count]],
          "analytics of the count %s" % calls(records, "Pelmora/Pelmora.reportFlurryWithGameCount"))
    shares = [r["args"] for r in calls(records, "Pelmora/Pelmora.launchTwitterWithMessage")]
    expected = "ステージ1クリアーッ！！スコア%dptsゲット！！\n#タメロ #Tamelo #ペルモラ" % score
    check(len(shares) == 1 and shares[0][0].startswith(expected), "share texts %s" % shares)

    # Threads: the game's calls come on the game's thread; the native thread's call was attached
    # first (a daemon of ours) and its text crossed intact both ways.
    worker = [r for r in everything if r["thread"] != "game"]
    check(len(worker) == 1 and worker[0]["call"] == "Pelmora/Pelmora.reportFlurryWithEvent" and
          worker[0]["thread"] == "pelmora-native" and worker[0]["daemon"] and worker[0]["args"] == [THREAD_EVENT],
          "calls off the game's thread: %s" % worker)
    check('attached thread "pelmora-native" to the Java VM' in log, "the native thread's attach was not logged")
    check(all(r["thread"] == "game" for r in records if "native" in r), "a native callback came off the game's thread")

    # A method the Java side lacks: logged, answered with its fall-back, the game went on.
    probe = [r for r in records if r.get("probe") == "missing"]
    check(probe and probe[0]["result"] is False, "the missing method answered %s" % probe)
    check("no static method isOnlineAgain()Z on net/pelmora/app/Pelmora/Pelmora (java.lang.NoSuchMethodError"
          in log, "the missing method was not logged")
    check(final["scene"] == "ClearLayer", "the play ended on %s" % final["scene"])


if __name__ == "__main__":
    sys.exit(main())
