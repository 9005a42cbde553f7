// Every picture the game names, mapped to a glyph, a colour and a composition: the names the tables
// hold (read from assets/bundles/GameDatas) and those the code and the templates set (listed here,
// the same as framework/SharedArt.cpp's and the code's literals). Pictures a bundle load asks for go
// into that bundle's folder; names the code sets directly go into assets/Resources/.
import fs from 'node:fs';
import path from 'node:path';
import {
  COLOURS, GRADE, LIGHT, backdrop, card, figure, frame, ground, labelPlate, medallion, plate, star, storyPage, tile, token,
} from './svg.mjs';

// The picture bundles; `whole`: the generator writes all of it, so the manifest checks its hash.
export const bundles = [
  { name: 'Card', whole: true },
  { name: 'Store', whole: true },
  { name: 'Common', whole: true },
  { name: 'Illust', whole: true },
  { name: 'TileMap', whole: false },
  { name: 'BattlePrefab', whole: false },
];

function readCsv(file) {
  const text = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '');
  const rows = [];
  let row = [], cell = '', quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') { cell += '"'; ++i; }
      else if (ch === '"') quoted = false;
      else cell += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') { row.push(cell); cell = ''; }
    else if (ch === '\n' || ch === '\r') {
      if (ch === '\r' && text[i + 1] === '\n') ++i;
      row.push(cell); cell = '';
      if (row.some((c) => c !== '')) rows.push(row);
      row = [];
    } else cell += ch;
  }
  if (cell !== '' || row.length) { row.push(cell); rows.push(row); }
  const [head, ...body] = rows;
  return body.map((r) => Object.fromEntries(head.map((h, i) => [h.trim(), (r[i] ?? '').trim()])));
}

// Glyphs of the player's animals by class and of the skills by skill type; monsters by kind.
const ANIMALS = {
  Animal_1000001: ['turtle', COLOURS.green], Animal_1000002: ['boar', COLOURS.brown],
  Animal_1000003: ['bear-head', COLOURS.brown], Animal_1000004: ['rhinoceros-horn', COLOURS.grey],
  Animal_1000005: ['elephant-head', COLOURS.purple], Animal_2000001: ['fox', COLOURS.ticket],
  Animal_2000002: ['owl', COLOURS.brown], Animal_2000003: ['wolf-head', COLOURS.grey],
  Animal_2000004: ['eagle-head', COLOURS.gold], Animal_2000005: ['lion', COLOURS.gold],
  Animal_2000009: ['hedgehog', COLOURS.brown], Animal_2000010: ['frog', COLOURS.green],
  Animal_3000001: ['rabbit', COLOURS.white], Animal_3000002: ['deer', COLOURS.brown],
  Animal_3000003: ['hummingbird', COLOURS.teal], Animal_3000004: ['butterfly', COLOURS.paidGem],
  Animal_3000005: ['unicorn', COLOURS.gem],
};
const SKILLS = {
  1: 'fire', 2: 'lightning-storm', 3: 'ice-bolt', 4: 'meteor-impact', 5: 'tornado', 6: 'healing', 7: 'poison-gas',
  8: 'shield', 9: 'sword-brandish', 10: 'bow-arrow', 11: 'magic-swirl', 12: 'sparkles', 13: 'smash-arrows',
  14: 'punch-blast', 15: 'frozen-orb', 16: 'aura', 17: 'angel-wings', 18: 'charm', 19: 'crystal-ball',
  20: 'sun', 21: 'moon', 22: 'hourglass', 23: 'heart-wings', 24: 'fairy-wand', 25: 'dodging', 26: 'swirl-ring',
  27: 'portal', 28: 'totem-head',
};
// Monster glyphs by kind, tinted by the family they belong to.
const MONSTERS = {
  Grunt: 'shambling-zombie', Runner: 'imp', Brute: 'ogre', Spitter: 'spider-face', Bat: 'bat', Boss: 'crowned-skull',
  KingBoss: 'dragon-head',
};
// Figures are drawn facing right; these glyphs face left as the set draws them.
const FACING_LEFT = new Set(['shambling-zombie', 'dragon-head']);
export const FAMILIES = {
  Cemetery: { top: '#3f5646', bottom: '#1c2a22', tint: '#8fbf8a', scenery: ['tombstone', 'skull-crossed-bones', 'ghost', 'raven'] },
  CoolCemetery: { top: '#3d5f86', bottom: '#141f33', tint: '#8ab8e6', scenery: ['tombstone', 'snowflake-1', 'ghost', 'frozen-orb'] },
  Desert: { top: '#f1d49a', bottom: '#b07a3c', tint: '#e8c07a', scenery: ['cactus', 'scorpion', 'desert-skull', 'sun'] },
  SnowDesert: { top: '#eef4fa', bottom: '#8aa2bc', tint: '#d8e6f2', scenery: ['snowflake-1', 'cactus', 'polar-bear', 'snowflake-2'] },
  Jewel: { top: '#8a4fb0', bottom: '#2a1440', tint: '#c89ae6', scenery: ['crystal-growth', 'gems', 'diamond-hard', 'sparkles'] },
  Volcano: { top: '#b0401f', bottom: '#2a0c08', tint: '#e8906a', scenery: ['volcano', 'flame', 'lava', 'fire'] },
  Versus: { top: '#5a4a8a', bottom: '#1a1630', tint: '#b0a0e0', scenery: ['crossed-swords', 'knight-banner', 'shield', 'flag-objective'] },
  Endless: { top: '#2a4a6a', bottom: '#0c1422', tint: '#80c0e0', scenery: ['hourglass', 'portal', 'swirl-ring', 'magic-portal'] },
  Dungeon: { top: '#6a5a4a', bottom: '#1e1812', tint: '#d0b890', scenery: ['castle', 'skull-crossed-bones', 'spider-web', 'torch'] },
};
const SKINS = { Shaman_Basic: COLOURS.green, Shaman_Gold: COLOURS.gold, Shaman_Frost: COLOURS.gem, Shaman_Ember: COLOURS.red, Shaman_Hidden: COLOURS.purple };
// A skin's colours 1..3, as the backend sells them: the skin's own, then two dyes.
const SKIN_DYES = [null, '#e86fb0', '#4a5a9a'];
const CHESTS = ['#a0673a', '#8a8799', '#f2c14e', '#4fc3f7', '#bf73ff', '#e84a5f', '#5cbf6a', '#f28c38', '#3fbfb0', '#ec5fa8', '#ffcc40', '#d9534f'];

// The title, a full portrait screen: the shaman between a wolf and an owl below the sign-in
// window, the cemetery faint behind.
function titlePage() {
  const look = { ...FAMILIES.Cemetery, top: '#4a6a52', bottom: '#0e1812' };
  return storyPage(look, [
    { name: 'wolf-head', x: 70, y: 440, size: 70, colour: COLOURS.grey },
    { name: 'hooded-figure', x: 140, y: 420, size: 90, colour: COLOURS.green },
    { name: 'owl', x: 230, y: 445, size: 62, colour: COLOURS.brown }], 500, { width: 360, height: 640, count: 8 });
}

export function pictures(root) {
  const tables = path.join(root, 'assets/bundles/GameDatas');
  const table = (name) => readCsv(path.join(tables, `${name}.csv`));
  const settings = Object.fromEntries(table('gamesetting').map((r) => [r.Key, r.Value]));
  const colours = Number(settings.SkinColorMaxCount ?? 3);
  const list = [];
  const seen = new Map();  // name -> first picture's svg, so one name shows one picture everywhere
  const add = (folder, name, picture) => {
    const file = `${folder}/${name}.png`;
    if (list.some((p) => p.file === file)) return;
    if (folder !== 'assets/bundles/BattlePrefab') {
      const earlier = seen.get(name);
      if (earlier !== undefined && earlier !== picture.svg) throw new Error(`'${name}' is two different pictures`);
      seen.set(name, picture.svg);
    }
    list.push({ file, ...picture });
  };
  const bundle = (b) => `assets/bundles/${b}`;
  const res = 'assets/Resources';

  // Cards: animals and skills on their grade's frame; monsters' portraits; synergy badges.
  const animals = table('animal');
  for (const row of animals) {
    const [name, colour] = ANIMALS[row.resources_name] ?? ['paw-print', COLOURS.grey];
    const face = card(name, Number(row.grade), { tint: colour, flip: FACING_LEFT.has(name) });
    add(bundle('Card'), row.resources_name, face);
    add(bundle('Card'), `Card_${row.ID}`, face);
    add(bundle('BattlePrefab'), row.resources_name, figure(name, colour, { flip: FACING_LEFT.has(name) }));
  }
  for (const row of table('skill')) add(bundle('Card'), row.icon_name, card(SKILLS[Number(row.skill_type)] ?? 'magic-swirl', Number(row.grade), { tint: COLOURS.gold }));
  const monsters = [...table('monster'), ...table('monster_pvp')];
  for (const row of monsters) {
    const [, family, kind] = row.resources_name.split('_');
    const look = FAMILIES[family] ?? FAMILIES.Cemetery;
    const name = MONSTERS[kind] ?? 'imp';
    add(bundle('Card'), row.resources_name, card(name, kind?.includes('Boss') ? 3 : 0, { tint: look.tint, flip: FACING_LEFT.has(name) }));
    add(bundle('BattlePrefab'), row.resources_name, figure(name, look.tint, { flip: FACING_LEFT.has(name) }));
  }
  for (const row of table('synergy')) add(bundle('Card'), row.icon, medallion(['paw', 'crossed-swords', 'shield', 'sparkles', 'heart-wings'][(Number(row.ID) - 1) % 5], COLOURS.teal));

  // Shamans: a figure and an icon for no colour and every colour 1..SkinColorMaxCount.
  const skins = table('character_skin');
  for (const row of skins) {
    const own = SKINS[row.resource_name] ?? COLOURS.green;
    const looks = [['', own]];
    for (let c = 1; c <= colours; ++c) looks.push([`S${c}`, SKIN_DYES[c - 1] ?? own]);
    for (const [suffix, colour] of looks) {
      const name = `${row.resource_name}_${suffix}`;
      add(bundle('BattlePrefab'), name, figure('hooded-figure', colour, { accent: 'wizard-staff' }));
      add(bundle('Card'), name, card('hooded-figure', 3, { tint: colour }));
    }
    const offer = card('hooded-figure', 2, { tint: own });
    add(bundle('Store'), `Skin_${row.ID}`, offer);
    add(bundle('Card'), `Skin_${row.ID}`, offer);
  }
  // Lobby decoration figures.
  add(bundle('BattlePrefab'), 'A_05', figure('owl', COLOURS.bell));

  // Chests by type (closed, and open as "<icon>_Open"), items, store offers.
  const chestIcon = (n) => CHESTS[(n - 1) % CHESTS.length];
  for (let n = 1; n <= 12; ++n) {
    const id = String(n).padStart(2, '0');
    add(bundle('Store'), `Chest_${id}`, token('chest', chestIcon(n)));
    add(bundle('Store'), `Chest_${id}_Open`, token('open-treasure-chest', chestIcon(n)));
  }
  for (let n = 101; n <= 105; ++n) {
    add(bundle('Store'), `Chest_${n}`, token('locked-chest', chestIcon(n - 100)));
    add(bundle('Store'), `Chest_${n}_Open`, token('open-treasure-chest', chestIcon(n - 100)));
  }
  const ITEMS = { 1: ['fast-forward-button', COLOURS.teal], 2: ['health-potion', COLOURS.heart], 3: ['shield', COLOURS.gem], 4: ['crystal-ball', COLOURS.purple], 5: ['hourglass', COLOURS.gold] };
  for (const row of table('item')) {
    const [name, colour] = ITEMS[Number(row.ID) % 5 + 1] ?? ['swap-bag', COLOURS.grey];
    add(bundle(capital(row.bundle_name)), row.icon_name, medallion(name, colour));
  }
  const gems = (n) => token(n < 3 ? 'cut-diamond' : 'gems', COLOURS.gem, { badge: String(n) });
  const golds = (n) => token(n < 2 ? 'two-coins' : 'coins-pile', COLOURS.gold, { badge: String(n) });
  const OFFERS = {
    Package_01: plate(COLOURS.blue, { width: 128, height: 128, name: 'swap-bag' }),
    Package_02: plate(COLOURS.purple, { width: 128, height: 128, name: 'swap-bag' }),
    Package_03: plate(COLOURS.gold, { width: 128, height: 128, name: 'swap-bag' }),
    Package_Beginner: plate(COLOURS.green, { width: 128, height: 128, name: 'present' }),
    Package_Chapter: plate(COLOURS.brown, { width: 128, height: 128, name: 'treasure-map' }),
    Package_Fail: plate(COLOURS.red, { width: 128, height: 128, name: 'health-potion' }),
    Package_Lobby: plate(COLOURS.teal, { width: 128, height: 128, name: 'castle' }),
    Package_Pass: plate(COLOURS.ticket, { width: 128, height: 128, name: 'ticket' }),
    Package_SuperValue: plate(COLOURS.paidGem, { width: 128, height: 128, name: 'diamond-hard' }),
    ICON_PACKAGE_04: plate(COLOURS.teal, { width: 128, height: 128, name: 'fast-forward-button' }),
    X3: labelPlate('x3', COLOURS.ticket),
    Icon_currency_003: token('ticket', COLOURS.ticket),
    gold_grade01: golds(2),
    gold_grade02: golds(3),
  };
  for (const row of table('store')) {
    const name = row.icon_name;
    let picture = OFFERS[name];
    if (!picture && /^Icon_Gem_0\d$/.test(name)) picture = gems(Number(name.slice(-1)));
    if (!picture && /^Icon_Gold_0\d$/.test(name)) picture = golds(Number(name.slice(-1)));
    if (!picture && name.startsWith('Chest_')) continue;  // the chests above
    if (!picture && name.startsWith('Skin_')) continue;   // the skins above
    if (!picture) throw new Error(`store.csv names '${name}', which has no composition`);
    add(bundle(capital(row.bundle_name)), name, picture);
  }
  for (const [name, picture] of Object.entries(OFFERS)) if (['gold_grade01', 'gold_grade02', 'ICON_PACKAGE_04'].includes(name)) add(bundle('Store'), name, picture);

  // Rewards of the endless wave and the pass, by the bundle their rows name.
  const COMMON = {
    Icon_currency_001: token('cut-diamond', COLOURS.gem),
    Icon_currency_002: token('two-coins', COLOURS.gold),
    Icon_currency_003: token('ticket', COLOURS.ticket),
    Icon_Heart: token('hearts', COLOURS.heart),
    Icon_UpgradeBead: token('prayer-beads', COLOURS.bead),
  };
  for (const [name, picture] of Object.entries(COMMON)) add(bundle('Common'), name, picture);
  const rewardSides = [
    ...table('infinitewave').flatMap((r) => [[r.normal_bundle_name, r.normal_resource_name], [r.pay_bundle_name, r.pay_resource_name]]),
    ...table('shamanpass').flatMap((r) => [[r.normal_bundle_name, r.normal_resource_name], [r.pass_bundle_name, r.pass_resource_name]]),
  ];
  for (const [b, name] of rewardSides) {
    const folder = bundle(capital(b));
    if (list.some((p) => p.file === `${folder}/${name}.png`)) continue;
    const same = list.find((p) => p.file.endsWith(`/${name}.png`) && !p.file.includes('BattlePrefab'));
    if (!same) throw new Error(`a reward names '${b}' : '${name}', which has no composition`);
    add(folder, name, same);
  }

  // Battle backdrops per map family (and chapter-2's cool look), chapter pictures, the pass picture.
  let seed = 7;
  for (const family of ['Cemetery', 'CoolCemetery', 'Desert', 'SnowDesert', 'Jewel', 'Volcano', 'Versus', 'Endless']) {
    const look = FAMILIES[family];
    add(bundle('TileMap'), family, backdrop({ ...look, seed: seed++ }));
    if (family === 'Versus' || family === 'Endless') continue;
    add(bundle('Illust'), `Chapter_${family}`, backdrop({ ...look, seed: 200 + seed, width: 320, height: 200, count: 8 }));
  }
  // A daily dungeon on a chapter's board: that chapter's ground under the dungeon's walls (the
  // chapter material's "Cool" look on chapter 2's boards).
  const DUNGEONS = { Cemetery: 'Dungeon_Cemetery', CoolCemetery: 'CoolDungeon_Cemetery', Desert: 'Dungeon_Desert', SnowDesert: 'Dungeon_SnowDesert' };
  for (const [family, name] of Object.entries(DUNGEONS)) {
    const look = FAMILIES[family], dungeon = FAMILIES.Dungeon;
    add(bundle('TileMap'), name, backdrop({ top: look.top, bottom: dungeon.bottom, scenery: [...dungeon.scenery.slice(0, 2), ...look.scenery.slice(0, 2)], seed: 100 + seed++ }));
  }
  add(bundle('Illust'), 'SHAMANPASS5', backdrop({ top: '#f28c38', bottom: '#5a2a10', scenery: ['hooded-figure', 'ticket', 'laurels-trophy'], seed: 300, width: 320, height: 200, count: 7 }));

  // Board tiles (tinted by their layer's colour) and markers.
  const TILES = { Way: 'way', Side: 'side', Create: 'create', Enemy: 'enemy', SummonLeft: 'summon', SummonRight: 'summon', Wave_1: 'wave', Wave_2: 'wave', Wave_3: 'wave' };
  for (const [name, kind] of Object.entries(TILES)) add(res, `Tile_${name}`, tile(kind));

  // What the code and the templates set directly (framework/SharedArt.cpp and the code's literals).
  const direct = {
    Stage_Enable: medallion('flag-objective', COLOURS.green),
    Stage_Disable: medallion('padlock', COLOURS.grey),
    Stage_BossEnable: medallion('crowned-skull', COLOURS.red),
    Stage_BossDisable: medallion('crowned-skull', COLOURS.grey, { glyphColour: '#c8c4d4' }),
    Stage_Progress: medallion('flag-objective', COLOURS.gold, { ring: LIGHT }),
    Talisman_Enable: star(true),
    Talisman_Disable: star(false),
    Talisman_BossEnable: star(true),
    Talisman_BossDisable: star(false),
    Talisman_Progress: token('totem-head', COLOURS.talisman, { size: 64 }),
    CardBG_Normal: plate(GRADE[0], { width: 128, height: 160 }),
    CardBG_Rare: plate(GRADE[1], { width: 128, height: 160 }),
    CardBG_Unique: plate(GRADE[2], { width: 128, height: 160 }),
    CardBG_Legend: plate(GRADE[3], { width: 128, height: 160 }),
    CardBG_Empty: plate('#4a4660', { width: 128, height: 160, name: 'padlock', glyphColour: '#8a8799' }),
    Class_Tanker: medallion('shield', COLOURS.blue, { size: 48 }),
    Class_Attacker: medallion('crossed-swords', COLOURS.red, { size: 48 }),
    Class_Helper: medallion('healing', COLOURS.green, { size: 48 }),
    Class_Skill: medallion('magic-swirl', COLOURS.purple, { size: 48 }),
    Currency_Gold: token('two-coins', COLOURS.gold, { size: 64 }),
    Currency_Gem: token('cut-diamond', COLOURS.gem, { size: 64 }),
    Currency_PaidGem: token('diamond-hard', COLOURS.paidGem, { size: 64 }),
    Currency_Heart: token('hearts', COLOURS.heart, { size: 64 }),
    Currency_Bead: token('prayer-beads', COLOURS.bead, { size: 64 }),
    Currency_Bell: token('ringing-bell', COLOURS.bell, { size: 64 }),
    Currency_Ticket: token('ticket', COLOURS.ticket, { size: 64 }),
    Currency_Exp: token('star-formation', COLOURS.exp, { size: 64 }),
    Currency_Talisman: token('totem-head', COLOURS.talisman, { size: 64 }),
    Currency_Store_Gem: token('gems', COLOURS.gem),
    Currency_Store_Gold: token('coins-pile', COLOURS.gold),
    Currency_Store_Heart: token('heart-plus', COLOURS.heart),
    icon_gem: token('cut-diamond', COLOURS.gem, { size: 64 }),
    icon_bell: token('ringing-bell', COLOURS.bell, { size: 64 }),
    rank_frame: frame(COLOURS.grey),
    Rank_01: medallion('rank-3', '#f2c14e'),
    Rank_02: medallion('rank-2', '#c0c4d0'),
    Rank_03: medallion('rank-1', '#c8844a'),
    Ground_Green: ground(COLOURS.green),
    Ground_Red: ground(COLOURS.red),
    Ground_Purple: ground(COLOURS.purple),
    Wave1: labelPlate('1', COLOURS.blue, { width: 64 }),
    Wave2: labelPlate('2', COLOURS.purple, { width: 64 }),
    Wave3: labelPlate('3', COLOURS.red, { width: 64 }),
    X1: labelPlate('x1', COLOURS.grey),
    X2: labelPlate('x2', COLOURS.blue),
    X3: labelPlate('x3', COLOURS.ticket),
    Reward_NormalBG: plate('#4a4660', { width: 128, height: 128 }),
    Reward_PotBG: plate(COLOURS.brown, { width: 128, height: 128 }),
    Card_CanUpgrade: token('upgrade', COLOURS.green, { size: 48 }),
    Card_CantUpgrade: token('upgrade', COLOURS.grey, { size: 48 }),
    GrowUpQuest_Default: medallion('scroll-unfurled', COLOURS.grey, { size: 64 }),
    GrowUpQuest_Clear: medallion('scroll-unfurled', COLOURS.gold, { size: 64, ring: LIGHT }),
    Tutorial_Hand_01: token('hand', COLOURS.white),
    Tutorial_Hand_02: token('hand', '#ffe0a0'),
    TutorialCircle: ground(COLOURS.gold),
    ProfileBG: plate('#4a4660', { width: 128, height: 128 }),
    ProfileApplyBG: plate(COLOURS.green, { width: 128, height: 128, border: LIGHT }),
    accrue_enabled: plate(COLOURS.green, { width: 160, height: 64 }),
    accrue_disabled: plate(COLOURS.grey, { width: 160, height: 64 }),
    ItemDrop: token('swap-bag', COLOURS.gold, { size: 64 }),
    // The card list's class filter.
    Icon_All: token('stack', LIGHT, { size: 48 }),
    Icon_Attacker: token('crossed-swords', COLOURS.red, { size: 48 }),
    Icon_Tanker: token('shield', COLOURS.blue, { size: 48 }),
    Icon_Helper: token('healing', COLOURS.green, { size: 48 }),
    Icon_Skill: token('magic-swirl', COLOURS.purple, { size: 48 }),
    // The daily dungeons' reward flags.
    flag_gold: medallion('two-coins', COLOURS.gold, { size: 64 }),
    flag_gem: medallion('cut-diamond', COLOURS.gem, { size: 64 }),
    flag_pot: medallion('chest', COLOURS.brown, { size: 64 }),
    // The title: the shaman and the animals before the cemetery the dead rise from.
    Title_Background: titlePage(),
    // The title's story: the village, the dead rising, the summoning, the stand.
    story_1: storyPage(FAMILIES.Desert, [
      { name: 'hooded-figure', x: 120, y: 250, size: 150, colour: COLOURS.green },
      { name: 'owl', x: 40, y: 330, size: 80, colour: COLOURS.brown },
      { name: 'castle', x: 190, y: 60, size: 120, colour: '#d8c0a0' }], 401),
    story_2: storyPage(FAMILIES.Cemetery, [
      { name: 'shambling-zombie', x: 40, y: 260, size: 150, colour: '#8fbf8a', flip: true },
      { name: 'crowned-skull', x: 180, y: 230, size: 130, colour: '#c8e0c0' },
      { name: 'tombstone', x: 110, y: 80, size: 110, colour: '#9aa89a' }], 402),
    story_3: storyPage(FAMILIES.Jewel, [
      { name: 'hooded-figure', x: 110, y: 220, size: 140, colour: COLOURS.green },
      { name: 'wolf-head', x: 20, y: 340, size: 90, colour: COLOURS.grey },
      { name: 'bear-head', x: 230, y: 340, size: 90, colour: COLOURS.brown },
      { name: 'sparkles', x: 130, y: 70, size: 100, colour: COLOURS.gold }], 403),
    story_4: storyPage(FAMILIES.Volcano, [
      { name: 'lion', x: 20, y: 280, size: 130, colour: COLOURS.gold },
      { name: 'dragon-head', x: 180, y: 240, size: 150, colour: '#e8906a' },
      { name: 'crossed-swords', x: 120, y: 60, size: 110, colour: LIGHT }], 404),
  };
  for (const [name, picture] of Object.entries(direct)) add(res, name, picture);

  // Whether a file is one this generator writes (so an earlier run's leftover may be removed).
  const owned = (file) => file.endsWith('.png') && (file.startsWith('assets/bundles/') || file.startsWith('assets/Resources/'));
  return { list, owned };
}

// A bundle a table names, spelt as framework/BundleNames.h spells it (bundle folders are
// case-sensitive, so another spelling would never be found).
function capital(name) {
  if (!bundles.some((b) => b.name === name)) throw new Error(`a table names the bundle '${name}', which is not one of ${bundles.map((b) => b.name)}`);
  return name;
}
