// The compositions: SVG text for each kind of picture, drawn from game-icons glyphs (512 x 512
// paths) in one palette. Every function is pure: same arguments, same text.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const set = JSON.parse(fs.readFileSync(path.join(here, 'node_modules/@iconify-json/game-icons/icons.json'), 'utf8'));

// One palette for the whole game: a dark ink for outlines and panels, warm light for glyphs.
export const INK = '#1d1a2b';
export const PANEL = '#2e2a44';
export const LIGHT = '#fbf4e4';
export const GRADE = ['#d9d9d9', '#5999ff', '#bf73ff', '#ffcc40'];  // Normal, Rare, Unique, Legend
export const COLOURS = {
  gold: '#f2c14e', gem: '#4fc3f7', paidGem: '#ec5fa8', heart: '#e84a5f', bead: '#9b7fe0', bell: '#d9a441',
  ticket: '#f28c38', exp: '#7bc950', talisman: '#e07a3f', grey: '#8a8799', green: '#5cbf6a', red: '#d9534f',
  purple: '#9b59d0', blue: '#4a90e2', teal: '#3fbfb0', brown: '#c08050', white: '#f4f1ea',
};

export function icon(name) {
  let entry = set.icons[name];
  if (!entry && set.aliases?.[name]) entry = set.icons[set.aliases[name].parent];
  if (!entry) throw new Error(`game-icons has no icon '${name}'`);
  return entry.body;
}

const f = (n) => Number(n.toFixed(2));

// A glyph placed in the box (x, y, size), filled with `fill`, outlined in ink when `outline` > 0
// (in glyph units), mirrored when `flip`.
export function glyph(name, { x, y, size, fill, outline = 0, flip = false, opacity = 1 }) {
  const s = size / 512;
  const transform = flip ? `translate(${f(x + size)} ${f(y)}) scale(${f(-s)} ${f(s)})` : `translate(${f(x)} ${f(y)}) scale(${f(s)})`;
  const body = icon(name).replaceAll('fill="currentColor"', '');
  const stroke = outline > 0 ? ` stroke="${INK}" stroke-width="${outline}" stroke-linejoin="round" paint-order="stroke"` : '';
  return `<g transform="${transform}" fill="${fill}"${stroke} opacity="${opacity}">${body}</g>`;
}

const svg = (w, h, inner, defs = '') =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${inner}</svg>`;

function shade(hex, k) {
  const n = parseInt(hex.slice(1), 16);
  const c = [n >> 16, (n >> 8) & 255, n & 255].map((v) => Math.max(0, Math.min(255, Math.round(k >= 1 ? v + (255 - v) * (k - 1) : v * k))));
  return `#${c.map((v) => v.toString(16).padStart(2, '0')).join('')}`;
}

const gradient = (id, top, bottom) =>
  `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${top}"/><stop offset="1" stop-color="${bottom}"/></linearGradient>`;

// A card face: the glyph on a dark panel inside a frame of the grade's colour.
export function card(name, grade, { tint = LIGHT, flip = false } = {}) {
  const frame = GRADE[grade] ?? GRADE[0];
  const defs = gradient('f', shade(frame, 1.35), shade(frame, 0.7)) + gradient('p', PANEL, INK);
  const inner =
    `<rect x="2" y="2" width="124" height="124" rx="16" fill="url(#f)" stroke="${INK}" stroke-width="4"/>` +
    `<rect x="12" y="12" width="104" height="104" rx="10" fill="url(#p)"/>` +
    glyph(name, { x: 20, y: 20, size: 88, fill: tint, outline: 18, flip });
  return { svg: svg(128, 128, inner, defs), width: 128, height: 128 };
}

// A free-standing glyph with an ink outline and a light rim, transparent around it.
export function token(name, colour, { size = 96, flip = false, badge = null } = {}) {
  const defs = gradient('g', shade(colour, 1.3), shade(colour, 0.75));
  let inner = glyph(name, { x: 4, y: 4, size: size - 8, fill: 'url(#g)', outline: 36, flip });
  if (badge) inner += badgeText(badge, size);
  return { svg: svg(size, size, inner, defs), width: size, height: size };
}

function badgeText(text, size) {
  const r = size * 0.2;
  return (
    `<circle cx="${f(size - r - 2)}" cy="${f(size - r - 2)}" r="${f(r)}" fill="${INK}" stroke="${LIGHT}" stroke-width="3"/>` +
    `<text x="${f(size - r - 2)}" y="${f(size - r * 0.6 - 2)}" font-family="DejaVu Sans" font-weight="bold" font-size="${f(r * 1.2)}" fill="${LIGHT}" text-anchor="middle">${text}</text>`
  );
}

// A round medallion: a disc of `colour` with a darker ring and the glyph in light.
export function medallion(name, colour, { size = 96, glyphColour = LIGHT, ring = null } = {}) {
  const defs = gradient('d', shade(colour, 1.25), shade(colour, 0.65));
  const c = size / 2;
  const inner =
    `<circle cx="${c}" cy="${c}" r="${c - 3}" fill="url(#d)" stroke="${ring ?? INK}" stroke-width="5"/>` +
    `<circle cx="${c}" cy="${c}" r="${c - 10}" fill="none" stroke="${shade(colour, 1.5)}" stroke-width="2" opacity="0.6"/>` +
    glyph(name, { x: size * 0.2, y: size * 0.2, size: size * 0.6, fill: glyphColour, outline: 22 });
  return { svg: svg(size, size, inner, defs), width: size, height: size };
}

// A star: earned is filled gold with a light rim; unearned is a dark socket with a grey outline.
export function star(earned, size = 64) {
  const c = size / 2;
  const points = [];
  for (let i = 0; i < 10; ++i) {
    const r = i % 2 === 0 ? c - 3 : (c - 3) * 0.45;
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    points.push(`${f(c + r * Math.cos(a))},${f(c + 2 + r * Math.sin(a))}`);
  }
  const defs = gradient('s', '#fff1a8', '#e8a21c');
  const inner = earned
    ? `<polygon points="${points.join(' ')}" fill="url(#s)" stroke="${INK}" stroke-width="3" stroke-linejoin="round"/>`
    : `<polygon points="${points.join(' ')}" fill="#3a3650" stroke="#8a8799" stroke-width="3" stroke-linejoin="round" stroke-dasharray="4 3"/>`;
  return { svg: svg(size, size, inner, defs), width: size, height: size };
}

// A plate: a rounded rectangle in `colour` (panels, buttons, frames), with an optional glyph.
export function plate(colour, { width = 160, height = 64, name = null, glyphColour = LIGHT, border = INK, radius = 14 } = {}) {
  const defs = gradient('b', shade(colour, 1.25), shade(colour, 0.75));
  let inner = `<rect x="3" y="3" width="${width - 6}" height="${height - 6}" rx="${radius}" fill="url(#b)" stroke="${border}" stroke-width="4"/>`;
  if (name) {
    const s = Math.min(width, height) * 0.7;
    inner += glyph(name, { x: (width - s) / 2, y: (height - s) / 2, size: s, fill: glyphColour, outline: 24 });
  }
  return { svg: svg(width, height, inner, defs), width, height };
}

// A ring frame (rank frames, profile frames): a hollow rounded square in `colour`.
export function frame(colour, { size = 96, name = null } = {}) {
  const defs = gradient('r', shade(colour, 1.3), shade(colour, 0.6));
  let inner = `<rect x="4" y="4" width="${size - 8}" height="${size - 8}" rx="18" fill="none" stroke="url(#r)" stroke-width="8"/>` +
    `<rect x="4" y="4" width="${size - 8}" height="${size - 8}" rx="18" fill="none" stroke="${INK}" stroke-width="2"/>`;
  if (name) inner += glyph(name, { x: size * 0.3, y: 0, size: size * 0.4, fill: colour, outline: 30 });
  return { svg: svg(size, size, inner, defs), width: size, height: size };
}

// A figure for the board: the glyph facing right on a soft ground shadow, transparent around it.
export function figure(name, colour, { flip = false, accent = null } = {}) {
  const defs = gradient('g', shade(colour, 1.3), shade(colour, 0.7));
  let inner = `<ellipse cx="64" cy="118" rx="40" ry="8" fill="#000" opacity="0.3"/>` +
    glyph(name, { x: 8, y: 4, size: 112, fill: 'url(#g)', outline: 30, flip });
  if (accent) inner += glyph(accent, { x: 78, y: 2, size: 42, fill: LIGHT, outline: 40 });
  return { svg: svg(128, 128, inner, defs), width: 128, height: 128 };
}

// A little deterministic generator for scattered scenery (no clock, no global state).
function lcg(seed) {
  let s = seed >>> 0;
  return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 4294967296);
}

// A battle backdrop or chapter picture: a vertical gradient with the family's scenery glyphs
// scattered in a darker shade, sized for a phone's portrait screen.
export function backdrop({ top, bottom, scenery, seed, width = 360, height = 640, count = 14 }) {
  const random = lcg(seed);
  let inner = `<rect width="${width}" height="${height}" fill="url(#bg)"/>`;
  for (let i = 0; i < count; ++i) {
    const size = 40 + Math.floor(random() * 50);
    const x = Math.floor(random() * (width - size));
    const y = Math.floor(random() * (height - size));
    const name = scenery[i % scenery.length];
    inner += glyph(name, { x, y, size, fill: shade(bottom, 0.55), opacity: 0.55, flip: random() < 0.5 });
  }
  inner += `<rect width="${width}" height="${height}" fill="url(#vg)"/>`;
  const defs = gradient('bg', top, bottom) +
    `<radialGradient id="vg" cx="0.5" cy="0.5" r="0.75"><stop offset="0.6" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.45"/></radialGradient>`;
  return { svg: svg(width, height, inner, defs), width, height };
}

// A board tile, light so the layer's colour tints it: a paved cell, a grassy side cell, a marker.
export function tile(kind) {
  const inner = {
    way: `<rect width="64" height="64" fill="#d8d2c4"/><rect x="3" y="3" width="27" height="27" rx="4" fill="#eee8da"/><rect x="34" y="3" width="27" height="27" rx="4" fill="#e6dfd0"/><rect x="3" y="34" width="27" height="27" rx="4" fill="#e3dccd"/><rect x="34" y="34" width="27" height="27" rx="4" fill="#efe9dc"/>`,
    side: `<rect width="64" height="64" fill="#b8c9a8"/><rect x="2" y="2" width="60" height="60" rx="6" fill="#cddcbd" stroke="#9fb58c" stroke-width="2"/>`,
    create: `<rect width="64" height="64" fill="#f0e6c8"/><rect x="4" y="4" width="56" height="56" rx="8" fill="none" stroke="#c8b27a" stroke-width="4"/>`,
    enemy: `<rect width="64" height="64" fill="#e0b8b0"/><rect x="4" y="4" width="56" height="56" rx="8" fill="none" stroke="#b07468" stroke-width="4" stroke-dasharray="8 5"/>`,
    summon: `<rect width="64" height="64" fill="#d8d2c4"/><circle cx="32" cy="32" r="24" fill="#f4ecd8" stroke="#b8a88a" stroke-width="4"/>`,
    wave: `<rect width="64" height="64" fill="#d8d2c4"/><circle cx="32" cy="32" r="22" fill="none" stroke="#a08ab8" stroke-width="6"/>`,
  }[kind];
  return { svg: svg(64, 64, inner), width: 64, height: 64 };
}

// Ground markers on the board: a translucent rounded cell in `colour`.
export function ground(colour) {
  const inner = `<rect x="3" y="3" width="58" height="58" rx="10" fill="${colour}" fill-opacity="0.55" stroke="${colour}" stroke-width="5"/>`;
  return { svg: svg(64, 64, inner), width: 64, height: 64 };
}

// A label picture (speed buttons' "X2"): bold text on a plate.
export function labelPlate(text, colour, { width = 96, height = 64 } = {}) {
  const p = plate(colour, { width, height });
  const t = `<text x="${width / 2}" y="${f(height * 0.68)}" font-family="DejaVu Sans" font-weight="bold" font-size="${f(height * 0.5)}" fill="${LIGHT}" stroke="${INK}" stroke-width="2" paint-order="stroke" text-anchor="middle">${text}</text>`;
  return { ...p, svg: p.svg.replace('</svg>', `${t}</svg>`) };
}

// A story page: the family's backdrop with a few large glyphs standing on it, each
// { name, x, y, size, colour, flip }.
export function storyPage(look, figures, seed, { width = 340, height = 500, count = 10 } = {}) {
  const back = backdrop({ ...look, seed, width, height, count });
  let inner = '';
  for (const g of figures) {
    inner += `<ellipse cx="${f(g.x + g.size / 2)}" cy="${f(g.y + g.size * 0.95)}" rx="${f(g.size * 0.35)}" ry="${f(g.size * 0.06)}" fill="#000" opacity="0.3"/>`;
    inner += glyph(g.name, { x: g.x, y: g.y, size: g.size, fill: g.colour, outline: 26, flip: g.flip });
  }
  return { ...back, svg: back.svg.replace('</svg>', `${inner}</svg>`) };
}
