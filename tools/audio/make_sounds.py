#!/usr/bin/env python3
"""Synthesises the game's music loops and effects into resources/Sounds/*.wav.

Mono, 22050 Hz, 16-bit PCM: small enough to ship in the repository and to decode whole into
memory. The output is deterministic (seeded noise, no clock), so re-running it changes nothing
unless this file changes.

    python3 tools/audio/make_sounds.py [output-dir]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note(name):
    """Frequency of a note such as 'A4' or 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "saw":
        return 2 * p - 1
    raise ValueError(kind)


def envelope(t, length, attack=0.01, release=0.05):
    """Linear attack, exponential body, linear release ending at exactly zero."""
    if t < 0 or t >= length:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return a * r


class Track:
    def __init__(self, seconds):
        self.samples = [0.0] * int(round(seconds * RATE))

    def tone(self, start, length, freq, gain, kind="sine", attack=0.01, release=0.05,
             decay=0.0, glide=0.0):
        """A note; `decay` is an exponential fall per second, `glide` a pitch change in
        octaves over the note."""
        first = int(start * RATE)
        count = int(length * RATE)
        phase = 0.0
        for n in range(count):
            i = first + n
            if i >= len(self.samples):
                break
            t = n / RATE
            f = freq * 2 ** (glide * t / length) if glide else freq
            phase += f / RATE
            amp = gain * envelope(t, length, attack, release) * math.exp(-decay * t)
            self.samples[i] += amp * osc(kind, phase)

    def noise(self, start, length, gain, seed, decay=20.0, smooth=0.0):
        """Decaying noise burst; `smooth` (0..1) low-passes it."""
        rng = random.Random(seed)
        first = int(start * RATE)
        y = 0.0
        for n in range(int(length * RATE)):
            i = first + n
            if i >= len(self.samples):
                break
            t = n / RATE
            y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
            self.samples[i] += gain * y * math.exp(-decay * t) * envelope(t, length, 0.001, 0.01)

    def write(self, path):
        peak = max(1e-9, max(abs(s) for s in self.samples))
        scale = min(1.0, 0.9 / peak)  # never clip
        frames = b"".join(
            struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767)))
            for s in self.samples)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(frames)


def menus_music():
    # 8 beats at 120 bpm: a gentle arpeggio over a bass line; every note ends inside the loop,
    # so the loop point is silent on both sides and loops without a click.
    beat = 0.5
    t = Track(8 * beat)
    chords = [("C3", ["C4", "E4", "G4", "E4"]), ("A2", ["A3", "C4", "E4", "C4"]),
              ("F2", ["F3", "A3", "C4", "A3"]), ("G2", ["G3", "B3", "D4", "B3"])]
    for bar, (bass, arp) in enumerate(chords):
        at = bar * 2 * beat
        t.tone(at, 2 * beat - 0.02, note(bass), 0.35, "triangle", attack=0.02, release=0.2)
        for k, n in enumerate(arp):
            t.tone(at + k * beat / 2, beat / 2 - 0.01, note(n), 0.22, "sine", release=0.08,
                   decay=3.0)
    return t


def gameplay_music():
    # 16 beats at 160 bpm, driving bass, off-beat stabs and a light hat; loops seamlessly.
    beat = 60 / 160
    t = Track(16 * beat)
    roots = ["E2", "E2", "C2", "D2"]
    for bar, root in enumerate(roots):
        for k in range(4):
            at = (bar * 4 + k) * beat
            t.tone(at, beat * 0.45, note(root), 0.35, "saw", attack=0.005, release=0.03,
                   decay=4.0)
            t.tone(at + beat / 2, beat * 0.3, note(root) * 4, 0.10, "square", attack=0.003,
                   release=0.03, decay=8.0)
            t.noise(at + beat / 2, 0.05, 0.12, seed=bar * 4 + k, decay=60.0)
        t.tone(bar * 4 * beat, beat * 0.2, 60.0, 0.6, "sine", attack=0.001, release=0.02,
               glide=-1.0)
    lead = ["B4", "G4", "E4", "G4", "A4", "G4", "E4", "D4"]
    for k, n in enumerate(lead):
        t.tone(k * 2 * beat, 2 * beat - 0.05, note(n), 0.12, "triangle", attack=0.02,
               release=0.1, decay=1.0)
    return t


def game_splash():
    # A rising three-note sting under the logo.
    t = Track(1.6)
    for k, n in enumerate(["G4", "C5", "E5"]):
        t.tone(k * 0.18, 1.6 - k * 0.18 - 0.01, note(n), 0.3, "sine", release=0.5, decay=2.0)
        t.tone(k * 0.18, 1.6 - k * 0.18 - 0.01, note(n) * 2, 0.08, "sine", release=0.5, decay=3.0)
    return t


def level_complete():
    t = Track(1.4)
    for k, n in enumerate(["C5", "E5", "G5"]):
        t.tone(k * 0.12, 0.12, note(n), 0.3, "square", release=0.03, decay=4.0)
    t.tone(0.36, 1.0, note("C6"), 0.3, "triangle", release=0.4, decay=2.0)
    return t


def level_failed():
    t = Track(1.3)
    for k, n in enumerate(["G4", "F#4", "F4"]):
        t.tone(k * 0.25, 0.25, note(n), 0.3, "triangle", release=0.05, decay=2.0)
    t.tone(0.75, 0.54, note("E4"), 0.3, "triangle", release=0.3, decay=1.5, glide=-0.25)
    return t


def button_pressed():
    t = Track(0.08)
    t.tone(0, 0.08, note("A5"), 0.4, "sine", attack=0.001, release=0.03, decay=30.0)
    return t


def count_down():
    t = Track(0.25)
    t.tone(0, 0.25, note("A4"), 0.4, "square", attack=0.002, release=0.05, decay=10.0)
    return t


def virtual_item_purchased():
    t = Track(0.45)
    t.tone(0, 0.12, note("E5"), 0.3, "sine", release=0.02, decay=6.0)
    t.tone(0.1, 0.35, note("B5"), 0.3, "sine", release=0.15, decay=6.0)
    return t


def currency_item_purchase():
    # Coin chime: two bright partials, the second a fourth above.
    t = Track(0.6)
    t.tone(0, 0.1, note("B5"), 0.3, "square", release=0.02, decay=8.0)
    t.tone(0.08, 0.52, note("E6"), 0.3, "square", release=0.2, decay=6.0)
    return t


def bullet_hit():
    t = Track(0.18)
    t.noise(0, 0.18, 0.5, seed=99, decay=25.0, smooth=0.3)
    t.tone(0, 0.12, 1200.0, 0.25, "sine", attack=0.001, release=0.03, decay=30.0, glide=-1.0)
    return t


def bullet_shoot():
    t = Track(0.22)
    t.noise(0, 0.22, 0.5, seed=7, decay=18.0, smooth=0.6)
    t.tone(0, 0.2, 180.0, 0.45, "sine", attack=0.001, release=0.05, decay=15.0, glide=-1.5)
    return t


# Named after the SoundType each one serves; the scene author loads them as "Sounds/<name>".
SOUNDS = {
    "GameSplash": game_splash,
    "MenusMusic": menus_music,
    "GamePlayMusic": gameplay_music,
    "LevelComplete": level_complete,
    "LevelFailed": level_failed,
    "ButtonPressed": button_pressed,
    "CountDown": count_down,
    "VirtualItemPurchased": virtual_item_purchased,
    "CurrencyItemPurchase": currency_item_purchase,
    "BulletHit": bullet_hit,
    "BulletShoot": bullet_shoot,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources",
                                                               "Sounds")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        make().write(os.path.join(out, name + ".wav"))
    print("wrote %d sounds to %s" % (len(SOUNDS), os.path.normpath(out)))


if __name__ == "__main__":
    main()
