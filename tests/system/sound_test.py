# Game sounds reach the audio server: a board of one colour is cleared by one double-click while the null sink is recorded.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

# Every palette entry the same colour: any double-click removes the whole board in one group.
ONE_COLOUR = 0xD3E517  # a teal no picture of the program holds
SILENCE_RMS = 0.001
SOUND_RMS = 0.02

# case: the sound key given the tone; every other sound key stays unset.
CASES = {
    "removal": "Snd_3",   # a group was removed
    "cleared": "Snd_6",   # the board was cleared
}


def test(binary, case="removal"):
    h.check(case in CASES, "unknown case %r, expected one of %s" % (case, sorted(CASES)))
    key = CASES[case]
    with h.Session("sound_" + case, binary, audio=True) as s:
        tone = os.path.join(s.tmp, "tone440.wav")
        h.make_tone(s, tone)
        h.write_crlf(os.path.join(s.prog_dir, "QelWin32.ini"), ["[Mavrin]", "Config=Mavrin.ini"])
        h.write_crlf(os.path.join(s.prog_dir, "Mavrin.ini"),
                     h.palette_ini([ONE_COLOUR] * 9, ["[Sound]", "%s=%s" % (key, tone)]))
        rgb = [h.bgr_to_rgb(ONE_COLOUR)]

        s.start_program()
        wid = s.wait_window(h.TITLE_RE)
        s.click_start(wid)
        img, board, cells = h.wait_for_board(s, wid, rgb, "deal")

        # Nothing plays while the board just sits there, so a sound below is the double-click's.
        quiet = h.Recorder(s, os.path.join(s.tmp, "baseline.wav"))
        quiet.wait_recorded(2.0)
        base = quiet.stop()
        h.check(base["Length"] >= 2.0, "baseline recording too short: %s" % base)
        h.check(base["RMS amplitude"] < SILENCE_RMS, "not silent before the double-click: %s" % base)

        rec = h.Recorder(s, os.path.join(s.tmp, "removal.wav"))
        rec.wait_recorded(0.5)
        s.click(*board.centre(60), double=True)
        clicked_at = rec.recorded()
        cleared = True
        try:
            s.wait_window("^High Score$", 15)
        except h.TestFailure:
            cleared = False
        # The tone lasts 1 s; keep listening well past it.
        rec.wait_recorded(clicked_at + 3.0)
        heard = rec.stop()
        s.screenshot("after-double-click")
        h.check(cleared, "the double-click did not clear the board (no High Score window)")
        h.check(heard["Length"] >= 3.0, "recording too short: %s" % heard)
        h.check(heard["RMS amplitude"] >= SOUND_RMS,
                "the %s sound was not heard: RMS %.6f, maximum %.6f (the tone alone gives about 0.35)"
                % (key, heard["RMS amplitude"], heard.get("Maximum amplitude", -1)))


if __name__ == "__main__":
    sys.exit(h.main(test))
