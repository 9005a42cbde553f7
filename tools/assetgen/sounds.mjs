// The game's sounds, made by a small synthesiser: the interface sounds and music of the sound
// manager's slots (assets/Resources/Sound/) and the battle's music and effect sounds (the
// "BattleSound" bundle, assets/bundles/BattleSound/), as mono 16-bit WAV files at 22.05 kHz.
//
//   node tools/assetgen/sounds.mjs          writes the clips into ./assets
//   node tools/assetgen/sounds.mjs --check  makes them in memory and compares them with ./assets
//                                           (exit 1 when they differ, 77 under another Node version)
//   import { generateSounds } from "./sounds.mjs"; await generateSounds("assets");
//
// Plain Node, no packages. The same Node version (recorded in sounds-made-with.json) makes the
// same bytes every run: every random draw comes from a generator seeded by the clip's name.
// Every clip peaks at -1 dBFS. One-shots are brought to one loudness (K-weighted and gated as
// ITU-R BS.1770 does, on 100 ms blocks since most clips are shorter than its 400 ms) by driving
// or easing their dynamics; music loops seamlessly, each note's tail wrapping to the loop's start.
// The battle effect sounds are the ones effects.csv names, at the lengths it gives. The bundle's
// version in assets/bundles/manifest.json follows its contents, so a cached copy of older sounds
// is replaced.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync, existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const RATE = 22050;
const PEAK = 10 ** (-1 / 20);
const EFFECT_LOUDNESS = -15; // dB, the one-shots' loudness
const TAU = 2 * Math.PI;

// ---- randomness and small maths ---------------------------------------------------------------

function seedOf(text) {
  let h = 2166136261;
  for (const c of Buffer.from(text, "utf8")) h = Math.imul(h ^ c, 16777619) >>> 0;
  return h;
}

// mulberry32: a small generator with a fixed sequence per seed.
function randomFor(name) {
  let a = seedOf(name);
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.range = (lo, hi) => lo + (hi - lo) * next();
  next.pick = (list) => list[Math.floor(next() * list.length)];
  return next;
}

const midi = (note) => 440 * 2 ** ((note - 69) / 12);
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// ---- voices: each adds itself into a buffer --------------------------------------------------------

// A waveform at a phase (radians), band-limited by summing harmonics below the Nyquist limit.
function wave(kind, phase, freq) {
  if (kind === "sine") return Math.sin(phase);
  const limit = Math.max(1, Math.min(kind === "square" ? 9 : 12, Math.floor((RATE * 0.45) / Math.max(freq, 1))));
  let v = 0;
  for (let k = 1; k <= limit; k++) {
    if (kind === "square") {
      if (k % 2) v += Math.sin(k * phase) / k;
    } else if (kind === "saw") {
      v += Math.sin(k * phase) / k;
    } else if (kind === "triangle") {
      if (k % 2) v += ((((k - 1) / 2) % 2 ? -1 : 1) * Math.sin(k * phase)) / (k * k);
    }
  }
  return kind === "triangle" ? v * 0.81 : v * 0.6;
}

// Attack then an exponential fall (`decay`: seconds to fall to a third), cut to silence by `end`.
function envelope(t, attack, decay, end) {
  if (t < 0 || t >= end) return 0;
  const rise = attack > 0 ? Math.min(1, t / attack) : 1;
  const fall = t < attack ? 1 : Math.exp(-(t - attack) / decay);
  const tail = Math.min(1, (end - t) / 0.006); // no click where it stops
  return rise * fall * tail;
}

// A tone from `from` Hz to `to` Hz (a glide on a log scale), with optional vibrato.
function tone(buf, o) {
  const { at = 0, length, from, to = from, kind = "sine", gain = 0.5, attack = 0.005, decay = length, vibrato = 0, wrap = false } = o;
  const start = Math.round(at * RATE);
  const n = Math.round(length * RATE);
  let phase = 0;
  for (let i = 0; i < n; i++) {
    const t = i / RATE;
    const f = from * (to / from) ** (t / length) * (1 + vibrato * Math.sin(TAU * 5.5 * t));
    phase += (TAU * f) / RATE;
    const v = wave(kind, phase, f) * gain * envelope(t, attack, decay, length);
    put(buf, start + i, v, wrap);
  }
}

// Noise, coloured by a one-pole low-pass (`low`, Hz) and high-pass (`high`, Hz).
function noise(buf, o, random) {
  const { at = 0, length, gain = 0.5, attack = 0.002, decay = length, low = RATE / 2, high = 0, lowTo = low, wrap = false } = o;
  const start = Math.round(at * RATE);
  const n = Math.round(length * RATE);
  let lp = 0, hpIn = 0, hpOut = 0;
  for (let i = 0; i < n; i++) {
    const t = i / RATE;
    const cut = low * (lowTo / low) ** (t / length);
    const a = 1 - Math.exp((-TAU * cut) / RATE);
    lp += a * (random() * 2 - 1 - lp);
    const rc = high > 0 ? 1 / (TAU * high) : 0;
    const b = high > 0 ? rc / (rc + 1 / RATE) : 0;
    hpOut = high > 0 ? b * (hpOut + lp - hpIn) : lp;
    hpIn = lp;
    put(buf, start + i, hpOut * gain * envelope(t, attack, decay, length), wrap);
  }
}

function put(buf, i, v, wrap) {
  if (wrap) buf[((i % buf.length) + buf.length) % buf.length] += v;
  else if (i >= 0 && i < buf.length) buf[i] += v;
}

// ---- loudness ------------------------------------------------------------------------------------

function biquad(x, b0, b1, b2, a0, a1, a2) {
  const y = new Float64Array(x.length);
  let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (let i = 0; i < x.length; i++) {
    const v = (b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1; x1 = x[i]; y2 = y1; y1 = v;
    y[i] = v;
  }
  return y;
}

// The K-weighting of BS.1770 (a high shelf, then a high-pass) at our rate.
function kWeighted(x) {
  let f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  const A = 10 ** (gain / 40);
  let w0 = (TAU * f0) / RATE;
  let alpha = Math.sin(w0) / (2 * q);
  const c = Math.cos(w0), sA = Math.sqrt(A);
  const shelf = biquad(x,
    A * (A + 1 + (A - 1) * c + 2 * sA * alpha), -2 * A * (A - 1 + (A + 1) * c), A * (A + 1 + (A - 1) * c - 2 * sA * alpha),
    A + 1 - (A - 1) * c + 2 * sA * alpha, 2 * (A - 1 - (A + 1) * c), A + 1 - (A - 1) * c - 2 * sA * alpha);
  f0 = 38.13547087602444; q = 0.5003270373238773;
  w0 = (TAU * f0) / RATE;
  alpha = Math.sin(w0) / (2 * q);
  const k = Math.cos(w0);
  return biquad(shelf, (1 + k) / 2, -(1 + k), (1 + k) / 2, 1 + alpha, -2 * k, 1 - alpha);
}

// Gated loudness in dB on 100 ms blocks, 25 ms apart (one block of the whole clip when shorter).
export function loudness(x) {
  const y = kWeighted(x);
  const block = Math.round(0.1 * RATE), hop = Math.round(0.025 * RATE);
  const powers = [];
  const size = Math.min(block, y.length);
  for (let s = 0; s + size <= y.length; s += hop) {
    let sum = 0;
    for (let i = s; i < s + size; i++) sum += y[i] * y[i];
    powers.push(sum / size);
    if (size < block) break;
  }
  const dB = (p) => -0.691 + 10 * Math.log10(Math.max(p, 1e-20));
  const loud = powers.filter((p) => dB(p) > -70);
  if (!loud.length) return -Infinity;
  const relative = dB(loud.reduce((a, b) => a + b, 0) / loud.length) - 10;
  const kept = loud.filter((p) => dB(p) > relative);
  return dB(kept.reduce((a, b) => a + b, 0) / kept.length);
}

function peakNormalised(x) {
  let peak = 0;
  for (const v of x) peak = Math.max(peak, Math.abs(v));
  const out = new Float64Array(x.length);
  if (peak > 0) for (let i = 0; i < x.length; i++) out[i] = (x[i] / peak) * PEAK;
  return out;
}

// Peak at -1 dBFS and loudness at the effects' level: a quiet, spiky sound is driven (soft
// saturation raises its body against its peak), a dense one eased (its quiet parts made quieter).
function levelled(x) {
  const base = peakNormalised(x);
  const shaped = (amount) => {
    const y = new Float64Array(base.length);
    for (let i = 0; i < base.length; i++) {
      const v = base[i];
      y[i] = amount >= 0 ? Math.tanh(v * (1 + amount)) : Math.sign(v) * Math.abs(v) ** (1 - amount);
    }
    return peakNormalised(y);
  };
  let lo = -3, hi = 30; // amount: eased below 0, driven above
  if (loudness(shaped(hi)) < EFFECT_LOUDNESS) return shaped(hi);
  if (loudness(shaped(lo)) > EFFECT_LOUDNESS) return shaped(lo);
  for (let i = 0; i < 40; i++) {
    const mid = (lo + hi) / 2;
    if (loudness(shaped(mid)) < EFFECT_LOUDNESS) lo = mid;
    else hi = mid;
  }
  return shaped((lo + hi) / 2);
}

// ---- one-shots -------------------------------------------------------------------------------------

// Each recipe fills a buffer of the clip's length; `r` draws its randomness, `v` (0..1) varies a family.
const recipes = {
  click(b, r, len) {
    tone(b, { length: len, from: 1800, to: 900, kind: "triangle", gain: 0.6, decay: 0.025 });
    tone(b, { at: 0.004, length: len - 0.004, from: 660, kind: "sine", gain: 0.5, decay: 0.04 });
  },
  cardClick(b, r, len) {
    noise(b, { length: 0.03, gain: 0.4, low: 5000, high: 1500, decay: 0.01 }, r);
    tone(b, { at: 0.01, length: len - 0.01, from: 880, kind: "triangle", gain: 0.5, decay: 0.04 });
    tone(b, { at: 0.05, length: len - 0.05, from: 1320, kind: "sine", gain: 0.4, decay: 0.04 });
  },
  open(b, r, len) {
    noise(b, { length: len, gain: 0.25, low: 800, lowTo: 4000, attack: len * 0.6, decay: 0.05 }, r);
    tone(b, { length: len, from: 440, to: 990, kind: "triangle", gain: 0.5, attack: 0.02, decay: len });
  },
  close(b, r, len) {
    noise(b, { length: len, gain: 0.25, low: 4000, lowTo: 600, decay: len * 0.5 }, r);
    tone(b, { length: len, from: 880, to: 380, kind: "triangle", gain: 0.5, decay: len * 0.5 });
  },
  sparkle(b, r, len, v = 0.5) {
    const notes = [76, 79, 83, 86, 88, 91];
    for (let i = 0; i < 6; i++)
      tone(b, { at: i * len * 0.11, length: len - i * len * 0.11, from: midi(notes[i] + Math.round(v * 2)), kind: "sine", gain: 0.35, decay: 0.12 });
    noise(b, { length: len, gain: 0.08, high: 5000, decay: len * 0.4 }, r);
  },
  rise(b, r, len, v = 0.5) {
    const root = 60 + Math.round(v * 7);
    [0, 4, 7, 12].forEach((step, i) =>
      tone(b, { at: i * len * 0.16, length: len - i * len * 0.16, from: midi(root + step), kind: "square", gain: 0.22, decay: 0.18 }));
    tone(b, { length: len, from: midi(root), to: midi(root + 24), kind: "sine", gain: 0.25, attack: len * 0.5, decay: len * 0.2 });
  },
  thud(b, r, len, v = 0.5) {
    tone(b, { length: len, from: 180 - 60 * v, to: 55, kind: "sine", gain: 0.9, decay: len * 0.35 });
    noise(b, { length: len * 0.5, gain: 0.5, low: 2500 - 1500 * v, decay: 0.03 }, r);
  },
  shoot(b, r, len, v = 0.5) {
    noise(b, { length: len, gain: 0.5, low: 6000, lowTo: 900, high: 400, attack: 0.01, decay: len * 0.3 }, r);
    tone(b, { length: len * 0.6, from: 900 - 400 * v, to: 300, kind: "triangle", gain: 0.35, decay: len * 0.15 });
  },
  spit(b, r, len) {
    noise(b, { length: len, gain: 0.6, low: 1800, lowTo: 500, decay: len * 0.25 }, r);
    tone(b, { length: len * 0.5, from: 320, to: 160, kind: "saw", gain: 0.3, decay: len * 0.15 });
  },
  boom(b, r, len, v = 0.5) {
    tone(b, { length: len, from: 110 - 30 * v, to: 38, kind: "sine", gain: 0.9, decay: len * 0.3 });
    noise(b, { length: len, gain: 0.7, low: 3000, lowTo: 300, decay: len * 0.25 }, r);
  },
  chime(b, r, len, v = 0.5) {
    const root = 72 + Math.round(v * 5);
    [0, 4, 7].forEach((step, i) =>
      tone(b, { at: i * len * 0.15, length: len - i * len * 0.15, from: midi(root + step), kind: "sine", gain: 0.4, decay: len * 0.35, vibrato: 0.004 }));
  },
  zap(b, r, len, v = 0.5) {
    for (let i = 0; i < 4; i++)
      tone(b, { at: i * len * 0.08, length: len * 0.3, from: 1800 - 600 * v + r.range(-200, 200), to: 200, kind: "saw", gain: 0.3, decay: len * 0.08 });
    noise(b, { length: len, gain: 0.4, high: 2000, decay: len * 0.3 }, r);
  },
  crackle(b, r, len) {
    for (let i = 0; i < 14; i++)
      noise(b, { at: r.range(0, len * 0.8), length: 0.03, gain: r.range(0.3, 0.7), high: 1500, decay: 0.008 }, r);
    tone(b, { length: len, from: 90, to: 50, kind: "sine", gain: 0.5, decay: len * 0.4 });
  },
  ice(b, r, len, v = 0.5) {
    for (let i = 0; i < 8; i++)
      tone(b, { at: i * len * 0.07, length: len * 0.5, from: midi(88 + Math.round(r.range(-5, 5)) + Math.round(v * 3)), kind: "sine", gain: 0.25, decay: len * 0.12 });
    noise(b, { length: len, gain: 0.15, high: 6000, attack: len * 0.3, decay: len * 0.3 }, r);
  },
  wobble(b, r, len, v = 0.5) {
    const n = Math.round(len * RATE);
    let phase = 0;
    for (let i = 0; i < n; i++) {
      const t = i / RATE;
      const f = (300 - 120 * v) * (1 - 0.5 * (t / len)) * (1 + 0.25 * Math.sin(TAU * 9 * t));
      phase += (TAU * f) / RATE;
      b[i] += wave("triangle", phase, f) * 0.6 * envelope(t, 0.01, len * 0.6, len);
    }
  },
  flutter(b, r, len) {
    for (let i = 0; i < 7; i++) noise(b, { at: i * len * 0.09, length: 0.05, gain: 0.5, low: 1200, high: 200, decay: 0.015 }, r);
    tone(b, { at: len * 0.6, length: len * 0.4, from: 700, to: 250, kind: "saw", gain: 0.35, decay: 0.05 });
  },
  bubbles(b, r, len) {
    for (let i = 0; i < 9; i++) {
      const f = r.range(300, 900);
      tone(b, { at: r.range(0, len * 0.75), length: 0.08, from: f, to: f * 2.2, kind: "sine", gain: 0.35, decay: 0.03 });
    }
  },
  power(b, r, len, v = 0.5) {
    tone(b, { length: len, from: 110 + 40 * v, to: 440 + 120 * v, kind: "saw", gain: 0.3, attack: len * 0.4, decay: len * 0.3 });
    tone(b, { length: len, from: 220 + 80 * v, to: 880 + 240 * v, kind: "sine", gain: 0.3, attack: len * 0.4, decay: len * 0.3 });
  },
  rumble(b, r, len) {
    for (let i = 0; i < 4; i++) tone(b, { at: i * len * 0.2, length: len * 0.35, from: 120, to: 45, kind: "sine", gain: 0.7, decay: 0.08 });
    noise(b, { length: len, gain: 0.35, low: 500, decay: len * 0.5 }, r);
  },
  splash(b, r, len) {
    noise(b, { length: len, gain: 0.6, low: 5000, lowTo: 700, high: 300, attack: 0.005, decay: len * 0.3 }, r);
    for (let i = 0; i < 5; i++) tone(b, { at: r.range(0.02, len * 0.6), length: 0.07, from: r.range(600, 1400), to: 2000, kind: "sine", gain: 0.2, decay: 0.03 });
  },
  slash(b, r, len) {
    noise(b, { length: len, gain: 0.6, low: 8000, lowTo: 2000, high: 1200, attack: 0.015, decay: len * 0.2 }, r);
    tone(b, { length: len * 0.4, from: 2400, to: 800, kind: "sine", gain: 0.25, decay: 0.05 });
  },
  metal(b, r, len) {
    [523, 1307, 2040, 2890].forEach((f, i) => tone(b, { length: len, from: f, kind: "sine", gain: 0.3 / (i + 1), decay: len * 0.4 }));
    noise(b, { length: 0.02, gain: 0.4, high: 3000, decay: 0.005 }, r);
  },
  swirl(b, r, len) {
    const n = Math.round(len * RATE);
    let phase = 0;
    for (let i = 0; i < n; i++) {
      const t = i / RATE;
      const f = 400 + 300 * Math.sin(TAU * 3 * t) + 400 * (t / len);
      phase += (TAU * f) / RATE;
      b[i] += Math.sin(phase) * 0.5 * envelope(t, len * 0.3, len * 0.5, len);
    }
    noise(b, { length: len, gain: 0.2, low: 3000, attack: len * 0.3, decay: len * 0.5 }, r);
  },
  brush(b, r, len) {
    noise(b, { length: len, gain: 0.6, low: 1500, lowTo: 5000, high: 200, attack: len * 0.3, decay: len * 0.3 }, r);
  },
  summon(b, r, len, v = 0.5) {
    tone(b, { length: len, from: 220 + 110 * v, to: 880 + 440 * v, kind: "triangle", gain: 0.45, attack: len * 0.2, decay: len * 0.5 });
    recipes.sparkle(b, r, len, v);
  },
  pop(b, r, len) {
    tone(b, { length: len, from: 700, to: 120, kind: "sine", gain: 0.7, decay: len * 0.3 });
    noise(b, { length: len * 0.4, gain: 0.3, low: 2000, decay: 0.04 }, r);
  },
};

// The interface sounds of the sound manager's slots.
const INTERFACE = [
  ["UI_Button", "click", 0.12],
  ["UI_CardButton", "cardClick", 0.16],
  ["UI_WindowOpen", "open", 0.25],
  ["UI_WindowClose", "close", 0.22],
  ["UI_ChestItem", "sparkle", 0.6],
  ["UI_Upgrade", "rise", 0.8],
];

// What each sound of the battle effect catalogue sounds like, by its name (v varies a family).
const BATTLE = {
  SE_Hit: ["thud", 0.2], SE_MonsterHit: ["thud", 0.8], SE_Shoot: ["shoot", 0.3], SE_MonsterShoot: ["spit"],
  SE_Explode: ["boom", 0.3], SE_Heal: ["chime", 0.4], SE_Portal: ["swirl"], SE_Clean_Ground: ["brush"],
  SE_Summon: ["summon", 0.2], SE_Summon_Legend: ["summon", 0.9], SE_Remove: ["pop"], SE_Upgrade: ["rise", 0.6],
  SE_Shield: ["metal"],
  SE_Skill_1001: ["chime", 0.2], SE_Skill_1002: ["zap", 0.3], SE_Skill_1003: ["boom", 0.6], SE_Skill_1004: ["ice", 0.2],
  SE_Skill_1005: ["zap", 0.8], SE_Skill_1006: ["wobble", 0.2], SE_Skill_1007: ["wobble", 0.8], SE_Skill_1008: ["flutter"],
  SE_Skill_1009: ["bubbles"], SE_Skill_1010: ["boom", 1], SE_Skill_1011: ["power", 0.2], SE_Skill_1012: ["power", 0.8],
  SE_Skill_1013: ["rumble"], SE_Skill_1014: ["splash"],
  SE_UnitSkill_8: ["power", 0.5], SE_UnitSkill_9: ["bubbles"], SE_UnitSkill_10: ["crackle"], SE_UnitSkill_11: ["metal"],
  SE_UnitSkill_12: ["ice", 0.7], SE_UnitSkill_13: ["wobble", 0.5], SE_UnitSkill_14: ["chime", 0.7],
  SE_UnitSkill_15: ["power", 1], SE_UnitSkill_16: ["slash"], SE_UnitSkill_17: ["wobble", 1], SE_UnitSkill_23: ["chime", 1],
  SE_UnitSkill_24: ["slash"], SE_UnitSkill_25: ["boom", 0.8], SE_UnitSkill_28: ["zap", 0.5],
};

function oneShot(name, recipe, length, variant) {
  const b = new Float64Array(Math.round(length * RATE));
  recipes[recipe](b, randomFor(name), length, variant);
  return levelled(b);
}

// ---- music ---------------------------------------------------------------------------------------

const SCALES = { major: [0, 2, 4, 5, 7, 9, 11], minor: [0, 2, 3, 5, 7, 8, 10] };

// A loop of `bars` 4/4 bars over a chord a bar (scale degrees), with bass, pad, melody and drums.
function music(name, t) {
  const r = randomFor(name);
  const beat = 60 / t.bpm;
  const length = Math.round(t.bars * 4 * beat * RATE);
  const b = new Float64Array(length);
  const scale = SCALES[t.mode];
  const degree = (d) => t.root + 12 * Math.floor(d / 7) + scale[((d % 7) + 7) % 7];
  const wrap = true;

  for (let bar = 0; bar < t.bars; bar++) {
    const chord = t.chords[bar % t.chords.length];
    const at = bar * 4 * beat;
    // Pad: the chord's three tones held through the bar.
    for (const step of [0, 2, 4])
      tone(b, { at, length: 4 * beat, from: midi(degree(chord + step) + 12), kind: "sine", gain: 0.07 * t.pad, attack: beat, decay: 8 * beat, wrap });
    // Bass: the root on each beat, an octave up on the off-beats when the style walks.
    for (let q = 0; q < 4; q++) {
      const note = degree(chord) - 12 + (t.walk && q % 2 ? 12 : 0);
      tone(b, { at: at + q * beat, length: beat * 0.9, from: midi(note), kind: "triangle", gain: 0.32, decay: beat * 0.6, wrap });
    }
    // Drums.
    for (let e = 0; e < 8 && t.drums; e++) {
      const when = at + (e * beat) / 2;
      if (e % 4 === 0) tone(b, { at: when, length: 0.2, from: 130, to: 45, kind: "sine", gain: 0.6 * t.drums, decay: 0.07, wrap });
      if (e % 4 === 2) noise(b, { at: when, length: 0.15, gain: 0.3 * t.drums, low: 5000, high: 700, decay: 0.05, wrap }, r);
      noise(b, { at: when, length: 0.05, gain: 0.1 * t.drums, high: 6000, decay: 0.012, wrap }, r);
    }
  }
  // Melody: a two-bar phrase on eighths over the first two bars, answered by a variation that
  // comes home to the root.
  const phrase = [];
  let step = 7;
  for (let e = 0; e < 16; e++) {
    if (r() < t.rest) { phrase.push(null); continue; }
    step = clamp(step + r.pick([-2, -1, -1, 0, 1, 1, 2, 3]), 3, 12);
    phrase.push(step);
  }
  const eighths = t.bars * 8;
  for (let e = 0; e < eighths; e++) {
    let s = phrase[e % 16];
    if (e >= eighths - 2) s = e === eighths - 2 ? 7 : null; // the loop's last note: the root, then breath
    else if (e >= 16 && s !== null && r() < 0.3) s += r.pick([-1, 1, 2]);
    if (s === null) continue;
    const held = e + 1 < eighths && phrase[(e + 1) % 16] === null ? 2 : 1;
    tone(b, { at: (e * beat) / 2, length: (held * beat) / 2, from: midi(degree(s) + 12), kind: t.lead, gain: 0.2, attack: 0.01, decay: beat * 0.5, vibrato: 0.003, wrap });
  }
  // A gentle limiter glues it, then the peak.
  for (let i = 0; i < b.length; i++) b[i] = Math.tanh(b[i] * 1.5);
  return peakNormalised(b);
}

// Music of the sound manager's slots and of the battle maps.
const MUSIC = {
  BGM_Title: { bpm: 96, bars: 4, root: 60, mode: "major", chords: [0, 5, 3, 4], lead: "triangle", pad: 1.2, drums: 0, rest: 0.35, walk: false },
  BGM_Main: { bpm: 112, bars: 4, root: 62, mode: "major", chords: [0, 3, 4, 0], lead: "square", pad: 1, drums: 0.5, rest: 0.3, walk: true },
  BGM_Loading: { bpm: 90, bars: 2, root: 57, mode: "minor", chords: [0, 5], lead: "sine", pad: 1.4, drums: 0, rest: 0.5, walk: false },
  BGM_Battle: { bpm: 150, bars: 4, root: 57, mode: "minor", chords: [0, 5, 6, 4], lead: "square", pad: 0.8, drums: 1, rest: 0.2, walk: true },
  BGM_Victory: { bpm: 132, bars: 2, root: 64, mode: "major", chords: [0, 4], lead: "square", pad: 1, drums: 0.7, rest: 0.15, walk: true },
  BGM_Defeat: { bpm: 72, bars: 2, root: 55, mode: "minor", chords: [0, 3], lead: "triangle", pad: 1.3, drums: 0, rest: 0.45, walk: false },
  BGM_Chest: { bpm: 124, bars: 2, root: 65, mode: "major", chords: [0, 3], lead: "sine", pad: 1, drums: 0.4, rest: 0.2, walk: false },
  BattleBGM_01: { bpm: 140, bars: 4, root: 57, mode: "minor", chords: [0, 6, 5, 4], lead: "square", pad: 0.8, drums: 1, rest: 0.25, walk: true },
  BattleBGM_02: { bpm: 136, bars: 4, root: 62, mode: "minor", chords: [0, 3, 5, 4], lead: "triangle", pad: 1, drums: 0.9, rest: 0.25, walk: true },
  BattleBGM_03: { bpm: 146, bars: 4, root: 60, mode: "minor", chords: [0, 5, 3, 4], lead: "saw", pad: 0.7, drums: 1, rest: 0.25, walk: true },
  BattleBGM_04: { bpm: 152, bars: 4, root: 59, mode: "minor", chords: [0, 2, 5, 4], lead: "square", pad: 0.8, drums: 1, rest: 0.2, walk: true },
  BattleBGM_05: { bpm: 158, bars: 4, root: 52, mode: "minor", chords: [0, 6, 3, 4], lead: "saw", pad: 0.7, drums: 1.1, rest: 0.2, walk: true },
  BattleBGM_06: { bpm: 144, bars: 4, root: 55, mode: "minor", chords: [0, 5, 1, 4], lead: "square", pad: 0.9, drums: 1, rest: 0.25, walk: true },
  BattleBGM_InfiniteWave: { bpm: 162, bars: 4, root: 58, mode: "minor", chords: [0, 5, 6, 4], lead: "saw", pad: 0.7, drums: 1.1, rest: 0.2, walk: true },
};

// ---- files -----------------------------------------------------------------------------------------

function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  for (let i = 0; i < samples.length; i++) data.writeInt16LE(clamp(Math.round(samples[i] * 32767), -32768, 32767), i * 2);
  const head = Buffer.alloc(44);
  head.write("RIFF", 0, "ascii");
  head.writeUInt32LE(36 + data.length, 4);
  head.write("WAVEfmt ", 8, "ascii");
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20); // PCM
  head.writeUInt16LE(1, 22); // mono
  head.writeUInt32LE(RATE, 24);
  head.writeUInt32LE(RATE * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write("data", 36, "ascii");
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

// The battle's effect sounds and their lengths, as effects.csv names them.
function battleSounds(assetsDir) {
  const text = readFileSync(path.join(assetsDir, "bundles/BattleEffect/effects.csv"), "utf8");
  const lines = text.split(/\r?\n/).filter((l) => l.trim());
  const header = lines[0].split(",").map((s) => s.trim());
  const soundAt = header.indexOf("sound"), lengthAt = header.indexOf("sound_length");
  const sounds = new Map();
  for (const line of lines.slice(1)) {
    const cells = line.split(",").map((s) => s.trim());
    const name = cells[soundAt], length = Number(cells[lengthAt]);
    if (!name) continue;
    if (sounds.has(name) && sounds.get(name) !== length) throw new Error(`${name} is given two lengths in effects.csv`);
    sounds.set(name, length);
  }
  return [...sounds].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

// Every clip: [file relative to the assets folder, its bytes].
export function makeSounds(assetsDir) {
  const files = [];
  const resources = "Resources/Sound", bundle = "bundles/BattleSound";
  for (const [name, recipe, length] of INTERFACE) files.push([`${resources}/${name}.wav`, wav(oneShot(name, recipe, length, 0.5))]);
  for (const [name, track] of Object.entries(MUSIC))
    files.push([`${name.startsWith("BGM_") ? resources : bundle}/${name}.wav`, wav(music(name, track))]);
  for (const [name, length] of battleSounds(assetsDir)) {
    const [recipe, variant = 0.5] = BATTLE[name] ?? ["click"];
    if (!BATTLE[name]) console.warn(`sounds: no recipe for ${name}; it clicks`);
    files.push([`${bundle}/${name}.wav`, wav(oneShot(name, recipe, length, variant))]);
  }
  return files;
}

const RECORD = fileURLToPath(new URL("./sounds-made-with.json", import.meta.url));
const BUNDLE = "BattleSound";

// SHA-256 over a folder's files in order of their relative paths, as the game hashes a bundle:
// for each, the path, a zero byte, the size in decimal, a zero byte, then the contents.
function hashFolder(folder) {
  const files = [];
  const walk = (dir, prefix) => {
    for (const name of readdirSync(dir)) {
      const full = path.join(dir, name), relative = prefix ? `${prefix}/${name}` : name;
      if (statSync(full).isDirectory()) walk(full, relative);
      else files.push([relative, full]);
    }
  };
  walk(folder, "");
  files.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  const hash = createHash("sha256");
  for (const [relative, full] of files) {
    const bytes = readFileSync(full);
    hash.update(`${relative}\0${bytes.length}\0`);
    hash.update(bytes);
  }
  return hash.digest("hex");
}

const manifestFile = (assetsDir) => path.join(assetsDir, "bundles/manifest.json");
const bundleVersion = (assetsDir) => `s${hashFolder(path.join(assetsDir, "bundles", BUNDLE)).slice(0, 12)}`;

function setBundleVersion(assetsDir) {
  const manifest = JSON.parse(readFileSync(manifestFile(assetsDir), "utf8"));
  let entry = manifest.bundles.find((b) => b.name === BUNDLE);
  if (!entry) manifest.bundles.push((entry = { name: BUNDLE, version: 1, hash: "" }));
  entry.version = bundleVersion(assetsDir);
  const lines = manifest.bundles.map((b) => `    ${JSON.stringify(b).replace(/,"/g, ', "').replace(/":/g, '": ')}`);
  writeFileSync(manifestFile(assetsDir), `{\n  "bundles": [\n${lines.join(",\n")}\n  ]\n}\n`);
}

function record(files) {
  const clips = {};
  for (const [file, bytes] of files) clips[file] = createHash("sha256").update(bytes).digest("hex");
  return JSON.stringify({ node: process.version, clips }, null, 1) + "\n";
}

export async function generateSounds(assetsDir) {
  const files = makeSounds(assetsDir);
  for (const [file, bytes] of files) {
    const to = path.join(assetsDir, file);
    mkdirSync(path.dirname(to), { recursive: true });
    writeFileSync(to, bytes);
  }
  setBundleVersion(assetsDir);
  writeFileSync(RECORD, record(files));
  return files.map(([file]) => file);
}

// Differences between the clips made now and those in the folder; empty when they agree.
export function checkSounds(assetsDir) {
  const differ = [];
  for (const [file, bytes] of makeSounds(assetsDir)) {
    const at = path.join(assetsDir, file);
    if (!existsSync(at) || !readFileSync(at).equals(bytes)) differ.push(file);
  }
  const listed = JSON.parse(readFileSync(manifestFile(assetsDir), "utf8")).bundles.find((b) => b.name === BUNDLE);
  if (!listed || listed.version !== bundleVersion(assetsDir)) differ.push(`bundles/manifest.json (the ${BUNDLE} version)`);
  return differ;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const assets = path.resolve(fileURLToPath(new URL("../../assets", import.meta.url)));
  if (process.argv.includes("--check")) {
    const made = JSON.parse(readFileSync(RECORD, "utf8")).node;
    if (made !== process.version) {
      // Another engine's floating point may round differently: the bytes are promised for the recorded one.
      console.log(`sounds: the clips were made with Node ${made}; this is ${process.version}: not compared`);
      process.exit(77);
    }
    const differ = checkSounds(assets);
    if (differ.length) {
      console.error(`sounds: ${differ.length} clips differ from what this generator makes:`);
      for (const file of differ) console.error(`  ${file}`);
      process.exit(1);
    }
    console.log("sounds: every clip is as the generator makes it");
  } else {
    const written = await generateSounds(assets);
    console.log(`sounds: wrote ${written.length} clips`);
  }
}
