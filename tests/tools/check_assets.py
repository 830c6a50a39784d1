#!/usr/bin/python3
"""Checks the generated asset files with readers that share no code with the generator:
Debian's yaswfp for the SWF movies, python3-lz4 for the .k pictures and Python's wave module for sounds.

usage: check_assets.py <game folder> <asset list>
"""
import array
import struct
import sys
import unittest
import wave
from pathlib import Path

import lz4.block
from yaswfp import swfparser

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(".")
LIST = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("assets.list")


def assets(kind):
    out = []
    for line in LIST.read_text().splitlines():
        fields = line.split()
        if fields and not fields[0].startswith("#") and fields[0] == kind:
            out.append(fields)
    return out


def signed(value, bits):
    if value is None:
        return 0
    return value - (1 << bits) if bits and value >= 1 << (bits - 1) else value


def matrix(m):
    """(sx, sy, rs0, rs1, tx, ty) with fixed point converted, from yaswfp's unsigned fields."""
    sx = sy = 1.0
    rs0 = rs1 = 0.0
    if m.HasScale:
        sx = signed(m.ScaleX, m.NScaleBits) / 65536
        sy = signed(m.ScaleY, m.NScaleBits) / 65536
    if m.HasRotate:
        rs0 = signed(m.RotateSkew0, m.NRotateBits) / 65536
        rs1 = signed(m.RotateSkew1, m.NRotateBits) / 65536
    n = m.NTranslateBits
    return (sx, sy, rs0, rs1, signed(m.TranslateX, n), signed(m.TranslateY, n))


IDENTITY = (1.0, 1.0, 0.0, 0.0, 0, 0)


class Movie:
    """A parsed movie: every timeline replayed into frames of {depth: instance}, labels per frame."""

    def __init__(self, path):
        self.path = path
        data = path.read_bytes()
        self.signature = data[:3]
        self.header_rate = data[16:18] if self.signature == b"FWS" else None
        self.swf = swfparser.parsefile(str(path))
        self.shapes = {}
        self.sprites = {}
        for tag in self.swf.tags:
            if type(tag).__name__ in ("FailingObject", "UnknownObject"):
                raise AssertionError("%s: tag %s could not be parsed" % (path.name, tag.name))
            if tag.name.startswith("DefineShape"):
                self.shapes[tag.ShapeId] = tag
            elif tag.name == "DefineSprite":
                self.sprites[tag.CharacterID] = tag
        self.main = self.replay(self.swf.tags)
        self.timelines = {cid: self.replay(s.ControlTags) for cid, s in self.sprites.items()}

    def replay(self, tags):
        frames, labels, current, clips, started = [], [], {}, [], False
        pending_labels = []
        for tag in tags:
            if tag.name in ("PlaceObject2", "PlaceObject3"):
                started = True
                depth = tag.Depth
                if tag.PlaceFlagHasCharacter:
                    if tag.name == "PlaceObject3":
                        assert not (tag.PlaceFlagHasVisible or tag.PlaceFlagOpaqueBackground or tag.Reserved)
                    assert tag.PlaceFlagHasMatrix, "%s: placement without matrix" % self.path.name
                    inst = {"id": tag.CharacterId, "depth": depth, "matrix": matrix(tag.Matrix),
                            "name": getattr(tag, "Name", None), "rotated": bool(tag.Matrix.HasRotate)}
                    if depth in current and current[depth]["id"] in self.sprites_ids():
                        raise AssertionError("%s: new character over a clip at depth %d" % (self.path.name, depth))
                    current[depth] = inst
                    if tag.CharacterId in self.sprites_ids():
                        clips.append(inst)
                else:
                    assert depth in current, "%s: modify of empty depth %d" % (self.path.name, depth)
                    if tag.PlaceFlagHasMatrix:
                        m = tag.Matrix
                        assert not m.HasRotate or m.HasScale, "%s: rotation without scale" % self.path.name
                        current[depth] = dict(current[depth], matrix=matrix(m), rotated=bool(m.HasRotate))
            elif tag.name == "RemoveObject2":
                assert started and tag.Depth in current, "%s: removal of empty depth" % self.path.name
                del current[tag.Depth]
                clips = [c for c in clips if c["depth"] != tag.Depth]
            elif tag.name == "FrameLabel":
                started = True
                pending_labels.append(tag.Name)
            elif tag.name == "ShowFrame" and started:
                frames.append({"items": dict(current), "clips": [dict(c) for c in clips]})
                for l in pending_labels:
                    labels.append((l, len(frames) - 1))
                pending_labels = []
        return {"frames": frames, "labels": labels}

    def sprites_ids(self):
        return {t.CharacterID for t in self.swf.tags if t.name == "DefineSprite"} | set(self.sprites)

    def timeline(self, cid):
        return self.main if cid == -1 else self.timelines[cid]

    def first_clip(self, cid=-1):
        clips = self.timeline(cid)["frames"][0]["clips"]
        assert clips, "%s: no clip in frame 0" % self.path.name
        return clips[0]

    def child(self, cid, name, frame=0):
        for c in self.timeline(cid)["frames"][frame]["clips"]:
            if c["name"] == name:
                return c
        raise AssertionError("%s: no child %r in clip %d frame %d" % (self.path.name, name, cid, frame))

    def label_names(self, cid):
        return [l for l, _ in self.timeline(cid)["labels"]]


def rect(bounds):
    return tuple(bounds)  # xmin, xmax, ymin, ymax (non-negative here, so unsigned reading is exact)


class Movies(unittest.TestCase):
    def movie(self, file):
        return Movie(GAME / file)

    def test_every_movie_parses_with_30_fps_and_frames(self):
        for _, name, file in assets("blob"):
            with self.subTest(file=file):
                m = self.movie(file)
                self.assertIn(m.swf.header.Signature, ("FWS", "CWS"))
                self.assertEqual(m.swf.header.Version, 10)
                self.assertEqual(m.swf.header.FrameRate, 0x1E00)
                self.assertEqual(m.swf.header.FrameCount, len(m.main["frames"]))
                self.assertGreaterEqual(len(m.main["frames"]), 1)
        self.assertEqual(self.movie("cangre.swf").swf.header.Signature, "CWS")

    def test_crab_body_parts_skins_and_jets(self):
        m = self.movie("cangre.swf")
        body = m.first_clip()
        self.assertEqual(body["matrix"], IDENTITY)
        self.assertEqual(m.label_names(body["id"]),
                         ["idle", "woosh_izq", "loop_izq", "end_izq", "woosh_der", "loop_der", "end_der"])
        self.assertEqual(m.timeline(body["id"])["labels"][1:3], [("woosh_izq", 8), ("loop_izq", 14)])
        frames = m.timeline(body["id"])["frames"]
        self.assertEqual(len(frames), 48)
        parts = ["head", "cara", "brazo1", "brazo2", "pinza1", "pinza2", "pata1", "pata2", "pata3", "pata4"]
        first = {c["name"]: (c["depth"], c["id"]) for c in frames[0]["clips"]}
        self.assertEqual(sorted(first), sorted(parts))
        for f in frames:
            self.assertEqual({c["name"]: (c["depth"], c["id"]) for c in f["clips"]}, first)
        self.assertEqual(m.child(body["id"], "head")["matrix"], IDENTITY)
        for part in parts:
            self.assertGreaterEqual(len(m.timeline(first[part][1])["frames"]), 3, part)
        head = first["head"][1]
        jets = set()
        for skin in range(3):
            left = m.child(head, "jetL", skin)
            right = m.child(head, "jetR", skin)
            self.assertEqual((left["matrix"][4], left["matrix"][5]), (-36 * 20, 8 * 20))
            self.assertEqual((right["matrix"][4], right["matrix"][5]), (36 * 20, 8 * 20))
            jets |= {left["id"], right["id"]}
        self.assertEqual(len(jets), 1)
        jet = jets.pop()
        self.assertEqual(m.timeline(jet)["labels"], [("idle", 0), ("start", 4), ("loop", 8), ("end", 14)])
        self.assertEqual(len(m.timeline(jet)["frames"]), 18)

    def test_patterns_hold_exact_unrotated_markers(self):
        names = {"patron%d.swf" % i: ("collision", "garbage") for i in range(1, 6)}
        names["testObstacle.swf"] = ("collision", "garbage", "other")
        for file, allowed in names.items():
            with self.subTest(file=file):
                m = self.movie(file)
                container = m.first_clip()
                self.assertEqual(container["matrix"], IDENTITY)
                markers = m.timeline(container["id"])["frames"][0]["clips"]
                self.assertTrue(markers)
                for marker in markers:
                    self.assertIn(marker["name"], allowed)
                    self.assertFalse(marker["rotated"])
                    sx, sy, _, _, tx, ty = marker["matrix"]
                    self.assertGreater(sx, 0)
                    self.assertGreater(sy, 0)
                    items = m.timeline(marker["id"])["frames"][0]["items"]
                    for item in items.values():
                        self.assertEqual(item["matrix"], IDENTITY)
                        shape = m.shapes[item["id"]]
                        xmin, xmax, ymin, ymax = rect(shape.ShapeBounds)
                        self.assertEqual((xmin, ymin), (0, 0))
                        self.assertLessEqual((tx + xmax * sx) / 20, 1300)
                        self.assertLessEqual((ty + ymax * sy) / 20, 720)
        m = self.movie("patron4.swf")
        markers = m.timeline(m.first_clip()["id"])["frames"][0]["clips"]
        garbage = [c for c in markers if c["name"] == "garbage"][0]
        item = list(m.timeline(garbage["id"])["frames"][0]["items"].values())[0]
        self.assertEqual(garbage["matrix"][4:], (400 * 20, 200 * 20))
        self.assertEqual(rect(m.shapes[item["id"]].ShapeBounds), (0, 100 * 20, 0, 320 * 20))

    def test_garbage_piece_labels(self):
        for file in ("garbage.swf", "garbage2.swf"):
            with self.subTest(file=file):
                m = self.movie(file)
                piece = m.first_clip()
                self.assertEqual(piece["matrix"], IDENTITY)
                self.assertEqual(m.timeline(piece["id"])["labels"], [("idle", 0), ("start", 6), ("loop", 16)])
                self.assertEqual(len(m.timeline(piece["id"])["frames"]), 24)

    def test_played_once_movies_frame_counts(self):
        for file, frames in (("death.swf", 20), ("flash.swf", 30), ("gameOver.swf", 60), ("win.swf", 90),
                             ("oil.swf", 8), ("caracol.swf", 12)):
            with self.subTest(file=file):
                self.assertEqual(len(self.movie(file).main["frames"]), frames)

    def test_flash_alpha_rises_to_opaque_at_frame_20(self):
        m = self.movie("flash.swf")
        alphas = []
        for tag in m.swf.tags:
            if tag.name == "PlaceObject2" and tag.PlaceFlagHasColorTransform:
                cx = tag.ColorTransform
                alphas.append(signed(cx.AlphaMultTerm, cx.NBits))
        self.assertEqual(len(alphas), 30)
        self.assertEqual(alphas[0], 0)
        self.assertEqual(alphas[10], 128)
        self.assertEqual(alphas[20:], [256] * 10)
        sheet = m.shapes[1]
        self.assertEqual(rect(sheet.ShapeBounds), (0, 1280 * 20, 0, 720 * 20))

    def test_oil_front_edge_stays_left_of_100(self):
        m = self.movie("oil.swf")
        for shape_id in (1, 2, 3, 4):
            xmin, xmax, _, _ = m.shapes[shape_id].ShapeBounds
            self.assertLessEqual(xmax, 100 * 20)


class Pictures(unittest.TestCase):
    def test_k_files_decode_to_catalogue_sizes(self):
        for _, name, file, width, height in assets("image"):
            with self.subTest(file=file):
                data = (GAME / file).read_bytes()
                w, h = struct.unpack("<ii", data[:8])
                self.assertEqual((w, h), (int(width), int(height)))
                self.assertEqual(data[8:12], b"LZ4 ")
                pixels = lz4.block.decompress(data[12:], uncompressed_size=w * h * 4)
                self.assertEqual(len(pixels), w * h * 4)
                # Premultiplied: no channel exceeds its pixel's alpha.
                for i in range(0, len(pixels), 4 * 997):
                    self.assertLessEqual(max(pixels[i:i + 3]), pixels[i + 3])

    def test_background_ceiling_is_plain_rock_and_wraps(self):
        data = (GAME / "background.k").read_bytes()
        pixels = lz4.block.decompress(data[12:], uncompressed_size=2840 * 864 * 4)
        row = lambda y: pixels[y * 2840 * 4:(y + 1) * 2840 * 4]
        # The band along the screen's top edge shows no stripes: each pixel, the seam included, stays within
        # two levels of its left neighbour in every channel.
        for y in range(16):
            r = row(y)
            steps = max(abs(r[i] - r[i - 4]) for i in range(len(r)) if i % 4 != 3)
            self.assertLessEqual(steps, 2, "row %d" % y)
        # Column 2839 continues into column 0: neighbours across the seam differ no more than inside.
        for y in range(30, 864, 37):
            r = row(y)
            seam = sum(abs(r[i] - r[2839 * 4 + i]) for i in range(3))
            self.assertLessEqual(seam, 60, "row %d" % y)
            self.assertEqual(r[3], 255)


class Sounds(unittest.TestCase):
    LOOPS = {"dive", "SFX_JetLoopL", "SFX_JetLoopR", "SFX_Petroleo"}

    def test_wavs_are_16_bit_stereo_44100_with_sound_in_them(self):
        for _, name, file in assets("sound"):
            with self.subTest(file=file):
                with wave.open(str(GAME / file)) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (2, 2, 44100))
                    frames = w.readframes(w.getnframes())
                    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
                    peak = max(abs(s) for s in samples)
                    self.assertGreater(peak, 4000)
                    if name in self.LOOPS:
                        # Seamless: the step from the last frame to the first is no larger than a typical step.
                        steps = [abs(samples[i + 2] - samples[i]) for i in range(0, len(samples) - 2, 2)]
                        wrap = abs(samples[0] - samples[-2])
                        self.assertLessEqual(wrap, max(steps))
                        self.assertLessEqual(abs(samples[0]), peak * 0.05)
        with wave.open(str(GAME / "dive.wav")) as w:
            self.assertTrue(8 <= w.getnframes() / 44100 <= 16)

    # Moments of the level, as (sound, channels playing it at once, volume). The mixer adds its channels and
    # clips at full scale. A jet's start plays beside the body's turn, which plays "SFX_JetStartL" too: every
    # start counts twice. The music plays at volume r while the oil is near and the oil at 1 - r, so
    # either alone at 1 bounds them; after the death the oil runs at r + 1 <= 1.15 with the music left at
    # r <= 0.15 (the crab dies with the slick's edge on it, 141 pixels of 1000 behind).
    STARTS = [("SFX_JetStartL", 2, 1.0), ("SFX_JetStartR", 2, 1.0)]
    LOOPS_PLAYING = [("SFX_JetLoopL", 1, 1.0), ("SFX_JetLoopR", 1, 1.0)]
    MOMENTS = {
        "both jets start over the music": STARTS + LOOPS_PLAYING + [("dive", 1, 1.0)],
        "both jets start over the oil": STARTS + LOOPS_PLAYING + [("SFX_Petroleo", 1, 1.0)],
        "a crash while the jets fire": LOOPS_PLAYING + [("SFX_ObstaCULO", 1, 1.0), ("dive", 1, 1.0)],
        "a power-up while the jets fire": LOOPS_PLAYING + [("SFX_Powerup", 1, 1.0), ("dive", 1, 1.0)],
        "the death in the oil": LOOPS_PLAYING + [("SFX_Dead", 1, 1.0), ("SFX_Petroleo", 1, 1.15), ("dive", 1, 0.15)],
    }

    def test_the_loudest_moments_stay_below_full_scale(self):
        # Each sound's own extremes, per channel and sign: with the sounds started at any offsets the mix can
        # line up every peak, so their sum is the loudest sample the moment can produce.
        files = {name: file for _, name, file in assets("sound")}
        extremes = {}
        for name in {n for moment in self.MOMENTS.values() for n, _, _ in moment}:
            with wave.open(str(GAME / files[name])) as w:
                samples = array.array("h", w.readframes(w.getnframes()))
            extremes[name] = [(max(samples[c::2]) / 32768, -min(samples[c::2]) / 32768) for c in (0, 1)]
        for moment, sounds in self.MOMENTS.items():
            loudest = max(sum(count * volume * extremes[name][channel][sign] for name, count, volume in sounds)
                          for channel in (0, 1) for sign in (0, 1))
            with self.subTest(moment=moment):
                self.assertLess(loudest, 0.99)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
