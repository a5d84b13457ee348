// Fills a game data folder from the public homes of the car lists, the GT7 track outlines and the
// world circuits. The folder appears, or replaces the one there, only when everything has arrived.

import { mkdir, readFile, rename, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';

const github = 'https://raw.githubusercontent.com';
const gt7Database = `${github}/ddm999/gt7info/web-new/_data/db/`;
const forzaTables = `${github}/bluemanos/forza-motorsport-car-track-ordinal/HEAD/fm8/`;
const timeoutMs = 60_000;

/** The circuit files of the world circuits' dataset, each named after its circuit. */
const worldCircuits = [
  'Austin', 'BrandsHatch', 'Budapest', 'Catalunya', 'Hockenheim', 'IMS', 'Melbourne', 'MexicoCity',
  'Montreal', 'Monza', 'MoscowRaceway', 'Norisring', 'Nuerburgring', 'Oschersleben', 'Sakhir',
  'SaoPaulo', 'Sepang', 'Shanghai', 'Silverstone', 'Sochi', 'Spa', 'Spielberg', 'Suzuka',
  'YasMarina', 'Zandvoort',
];

async function download(url) {
  let response;
  try {
    response = await fetch(url, { signal: AbortSignal.timeout(timeoutMs) });
  } catch (error) {
    throw new Error(`${url}: ${reasonOf(error)}`);
  }
  if (!response.ok) {
    throw new Error(`${url}: HTTP ${response.status}`);
  }
  try {
    return await response.text();
  } catch (error) {
    throw new Error(`${url}: ${reasonOf(error)}`);
  }
}

/** Why a request failed: fetch says only "fetch failed" and keeps the network's reason beneath. */
function reasonOf(error) {
  if (error.name === 'TimeoutError') {
    return `no answer within ${timeoutMs / 1000} s`;
  }
  const cause = error.cause;
  if (!cause) {
    return error.message;
  }
  return cause.code && !cause.message.includes(cause.code)
    ? `${cause.message} (${cause.code})`
    : cause.message;
}

/** The rows of a table that begin with a numeric id, which leaves out any header. */
async function downloadRows(url) {
  const field = /(?:^|,)(?:"((?:[^"]|"")*)"|([^,]*))/g;
  return (await download(url))
    .split(/\r?\n/)
    .filter((line) => /^\d+,/.test(line))
    .map((line) => [...line.matchAll(field)].map((m) => m[1]?.replaceAll('""', '"') ?? m[2]));
}

function table(header, rows) {
  const quote = (text) => (/[",]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text);
  return [header, ...rows.map((row) => row.map(quote).join(','))].join('\n') + '\n';
}

async function gt7Cars() {
  const makers = new Map(await downloadRows(`${gt7Database}maker.csv`));
  const cars = await downloadRows(`${gt7Database}cars.csv`);
  const rows = cars.map(([code, name, maker]) => [code, makers.get(maker) ?? '', name]);
  return table('code,maker,name', rows);
}

/** The default of an address in the build settings. */
async function buildSetting(name) {
  const settings = await readFile(new URL('../cmake/BuildSettings.cmake', import.meta.url), 'utf8');
  return new RegExp(`${name}\\s+"([^"]*)"`).exec(settings)[1];
}

async function gt7Outlines() {
  const base = await buildSetting('CORVANE_GT7_TRACKS_URL');
  const index = await download(`${base}index.json`);
  const files = { 'tracks/gt7/index.json': index };
  const bundles = JSON.parse(index).configurations.flatMap(({ bundle }) => bundle?.file ?? []);
  for (const name of ['signatures.json', ...bundles.map((b) => `tracks/${path.basename(b)}`)]) {
    files[`tracks/gt7/${name}`] = await download(base + name);
  }
  return files;
}

async function worldCircuitFiles() {
  const base = await buildSetting('CORVANE_WORLD_TRACKS_URL');
  const files = {};
  for (const circuit of worldCircuits) {
    files[`tracks/world/circuits/${circuit}.csv`] = await download(`${base}${circuit}.csv`);
  }
  return files;
}

async function fill(folder) {
  const files = {
    'gt7-cars.csv': await gt7Cars(),
    'forza-cars.csv': table('ordinal,year,maker,name', await downloadRows(`${forzaTables}cars.csv`)),
    'forza-tracks.csv': table(
      'ordinal,venue,location,country,layout,length_km',
      await downloadRows(`${forzaTables}tracks.csv`),
    ),
    ...(await gt7Outlines()),
    ...(await worldCircuitFiles()),
  };
  const staging = `${folder}.partial`;
  await rm(staging, { recursive: true, force: true });
  for (const [name, content] of Object.entries(files)) {
    const file = path.join(staging, name);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, content);
  }
  await rm(folder, { recursive: true, force: true });
  await rename(staging, folder);
}

try {
  await fill(process.argv[2]);
} catch (error) {
  console.error(error.message);
  process.exitCode = 1;
}
