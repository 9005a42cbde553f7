#!/usr/bin/env node
// Generates the pictures the game ships (and, where tools/assetgen/sounds.mjs is present, its
// sounds) into assets/: every picture name the tables, templates and code name, composed from the
// game-icons set (@iconify-json/game-icons, CC BY 3.0) and rasterised with rsvg-convert.
//
//   node tools/assetgen/generate.mjs          regenerate everything
//   node tools/assetgen/generate.mjs --check  regenerate into a scratch folder and compare
//
// Same inputs (the tables, this folder's sources, the recorded package and rsvg-convert versions)
// give the same bytes. The run installs its own npm packages (npm ci) when they are missing, checks
// rsvg-convert, writes digests.txt (sha-256 of every file it wrote) and versions.json (the tools
// it used), and sets the picture bundles' versions in assets/bundles/manifest.json.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

function fail(message) {
  console.error(`assetgen: ${message}`);
  process.exit(1);
}

function ensurePackages() {
  if (fs.existsSync(path.join(here, 'node_modules/@iconify-json/game-icons/icons.json'))) return;
  console.log('assetgen: installing the npm packages (npm ci)');
  const run = spawnSync('npm', ['ci', '--no-audit', '--no-fund'], { cwd: here, stdio: 'inherit' });
  if (run.status !== 0) fail('npm ci failed');
}

function rsvgVersion() {
  const run = spawnSync('rsvg-convert', ['--version'], { encoding: 'utf8' });
  if (run.error || run.status !== 0) fail('rsvg-convert is missing: apt-get install librsvg2-bin');
  return run.stdout.trim();
}

function rasterise(svg, width, height) {
  const run = spawnSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-f', 'png'], {
    input: svg,
    maxBuffer: 64 << 20,
  });
  if (run.status !== 0) fail(`rsvg-convert failed: ${run.stderr}`);
  return run.stdout;
}

// The font the labels' text is set in (rsvg-convert finds it through fontconfig).
function labelFont() {
  const run = spawnSync('fc-match', ['-f', '%{family} %{style} (%{file})', 'DejaVu Sans:bold'], { encoding: 'utf8' });
  return run.status === 0 ? run.stdout.trim() : 'unknown (no fc-match)';
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The hash AssetBundles::HashFolder computes: for each regular file in order of its relative path,
// the path, a zero byte, the size in decimal, a zero byte, then the contents.
function hashFolder(folder) {
  const files = [];
  const walk = (dir, prefix) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const relative = prefix ? `${prefix}/${entry.name}` : entry.name;
      if (entry.isDirectory()) walk(path.join(dir, entry.name), relative);
      else if (entry.isFile()) files.push(relative);
    }
  };
  walk(folder, '');
  files.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const hash = createHash('sha256');
  for (const relative of files) {
    const contents = fs.readFileSync(path.join(folder, relative));
    hash.update(`${relative}\0${contents.length}\0`);
    hash.update(contents);
  }
  return hash.digest('hex');
}

async function main() {
  const check = process.argv.includes('--check');
  ensurePackages();
  const rsvg = rsvgVersion();
  const iconPackage = JSON.parse(
    fs.readFileSync(path.join(here, 'node_modules/@iconify-json/game-icons/package.json'), 'utf8'),
  );
  const { pictures, bundles } = await import(pathToFileURL(path.join(here, 'pictures.mjs')).href);
  const { list, owned } = pictures(root);

  const outRoot = check ? fs.mkdtempSync(path.join(root, 'build-assetgen-')) : root;
  const written = new Map();
  for (const item of list) {
    if (written.has(item.file)) fail(`two pictures write ${item.file}`);
    const bytes = rasterise(item.svg, item.width, item.height);
    const target = path.join(outRoot, item.file);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    if (!fs.existsSync(target) || !fs.readFileSync(target).equals(bytes)) fs.writeFileSync(target, bytes);
    written.set(item.file, sha256(bytes));
  }

  const soundsModule = path.join(here, 'sounds.mjs');
  if (!check && fs.existsSync(soundsModule)) {
    const { generateSounds } = await import(pathToFileURL(soundsModule).href);
    await generateSounds(path.join(root, 'assets'));
  }

  const digests = [...written].sort(([a], [b]) => (a < b ? -1 : 1)).map(([f, d]) => `${d}  ${f}`).join('\n') + '\n';
  if (check) {
    const recorded = fs.readFileSync(path.join(here, 'digests.txt'), 'utf8');
    fs.rmSync(outRoot, { recursive: true, force: true });
    if (recorded !== digests) fail('the pictures differ from the recorded digests');
    console.log(`assetgen: ${written.size} pictures match the recorded digests`);
    return;
  }

  // Pictures an earlier run wrote that this one does not are removed.
  const digestFile = path.join(here, 'digests.txt');
  if (fs.existsSync(digestFile)) {
    for (const line of fs.readFileSync(digestFile, 'utf8').split('\n')) {
      const file = line.slice(66);
      if (file && !written.has(file) && owned(file)) fs.rmSync(path.join(root, file), { force: true });
    }
  }
  fs.writeFileSync(digestFile, digests);
  const versions = {
    node: process.version,
    '@iconify-json/game-icons': iconPackage.version,
    'rsvg-convert': rsvg,
    'label font': labelFont(),
  };
  fs.writeFileSync(path.join(here, 'versions.json'), JSON.stringify(versions, null, 2) + '\n');

  // A bundle's version follows its contents, so a cached copy of older pictures is replaced.
  const manifestFile = path.join(root, 'assets/bundles/manifest.json');
  const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
  for (const { name, whole } of bundles) {
    const folder = path.join(root, 'assets/bundles', name);
    if (!fs.existsSync(folder)) continue;
    let entry = manifest.bundles.find((b) => b.name === name);
    if (!entry) manifest.bundles.push((entry = { name, version: 1, hash: '' }));
    const hash = hashFolder(folder);
    entry.version = `p${hash.slice(0, 12)}`;
    // Bundles of pictures only are checked whole; the others hold hand-written files too.
    entry.hash = whole ? hash : '';
  }
  const lines = manifest.bundles.map((b) => `    ${JSON.stringify(b).replace(/,"/g, ', "').replace(/":/g, '": ')}`);
  fs.writeFileSync(manifestFile, `{\n  "bundles": [\n${lines.join(',\n')}\n  ]\n}\n`);
  console.log(`assetgen: ${written.size} pictures (${versions['@iconify-json/game-icons']}, ${rsvg})`);
}

main().catch((e) => fail(e.stack || String(e)));
