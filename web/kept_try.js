// The kept try: the try-it drive C: stays in the page's private storage between visits.
// "Try it" reopens it (the page's tryIt), "Start again" makes a fresh one, "Download C:
// as a zip" gives the drive to take to a DOS emulator, "Add files" brings a zip (unpacked
// with its folders) or single files (into C:\) into it.
import {fileSaveLegacy} from './browser-fs-access.js';
import {entriesOf, looksLikeZip, pickFiles, sizeText, unpack, unzipped, writeFile, zipOf} from './folder_files.js';

const element = (id) => document.getElementById(id);

// The try's drive C: folder, made when `make` and missing; null when missing.
async function keptDrive(make = false) {
  const storage = await navigator.storage.getDirectory();
  try {
    const base = await storage.getDirectoryHandle('try-it', {create: make});
    return await base.getDirectoryHandle('C', {create: make});
  } catch (problem) {
    if (problem.name === 'NotFoundError') return null;
    throw problem;
  }
}

async function hasKeptTry() {
  const drive = await keptDrive();
  return Boolean(drive && (await viqPage.findInstallation(drive)));
}

// Whether a program works on the try's drive now (its files may be about to change).
async function tryRunning() {
  const {running, folder} = viqPage.state;
  const drive = running && folder ? await keptDrive() : null;
  return Boolean(drive && (await folder.isSameEntry(drive)));
}

// The zip of the try's drive C:, with its file and folder count.
async function driveZip() {
  const drive = await keptDrive();
  if (!drive) return null;
  const entries = await entriesOf(drive);
  const files = [];
  for (const entry of entries.filter((entry) => entry.kind === 'file')) {
    files.push({path: entry.path, file: await entry.handle.getFile()});
  }
  const folders = entries.filter((entry) => entry.kind === 'directory').map((entry) => entry.path);
  return {bytes: await zipOf(files, folders), files: files.length};
}

async function download() {
  const zip = await driveZip();
  if (!zip) {
    viqPage.say('There is no try to download yet: "Try it" makes one.');
    return null;
  }
  const name = 'viq-try-drive-c.zip';
  await fileSaveLegacy(new Blob([zip.bytes], {type: 'application/zip'}), {fileName: name});
  viqPage.say('The try\'s drive C: (' + zip.files + ' files, ' + sizeText(zip.bytes.length) +
              ') is downloaded as ' + name + ': unpack it into the folder your DOS emulator ' +
              'mounts as C:' + ((await tryRunning()) ? '. VIQCFG still runs: what it has not saved yet ' +
                                               'is not in the zip.' : '.'));
  return zip;
}

// Puts `files` (File objects) into the try's drive: a zip unpacked at C:\ with its
// folders, any other file into C:\ itself. A zip that cannot be read, or that names a
// place outside C:, adds nothing of itself.
async function addFiles(files) {
  if (await tryRunning()) {
    viqPage.say('VIQCFG works on the try now: leave it (Quit) before you add files to its drive.');
    return null;
  }
  const drive = await keptDrive(true);
  const added = [];
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (looksLikeZip(bytes)) {
      const entries = await unzipped(bytes);
      await unpack(drive, entries);
      added.push(...entries.filter((entry) => entry.bytes).map((entry) => entry.path));
    } else {
      await writeFile(drive, file.name, bytes);
      added.push(file.name);
    }
  }
  await labelTryButton();
  const opens = await viqPage.findInstallation(drive);
  viqPage.say('Added to the try\'s drive C: ' + added.length + ' files (' +
              added.slice(0, 8).join(', ') + (added.length > 8 ? ', …' : '') + '). ' +
              (opens ? '"Try it" opens VIQCFG on it.' : '"Try it" installs VIQ onto it first.'));
  return added;
}

async function startAgain() {
  if ((await hasKeptTry()) &&
      !window.confirm('Start again: the try kept in this browser, with its settings, is removed ' +
                      '(download its drive C: first to keep it). Start again?')) {
    return null;
  }
  return viqPage.tryIt({fresh: true});
}

const guarded = (work) => viqPage.guarded(work, 'Nothing picked.');

// The try button says when it reopens a kept try, from the first try on.
const reopenLabel = 'Try it (reopens your kept try)';
async function labelTryButton() {
  if (await hasKeptTry()) element('try-it').textContent = reopenLabel;
}

function wire() {
  element('start-again').addEventListener('click', guarded(startAgain));
  element('download-c').addEventListener('click', guarded(download));
  element('add-files').addEventListener('click', guarded(async () => {
    if (await tryRunning()) {
      viqPage.say('VIQCFG works on the try now: leave it (Quit) before you add files to its drive.');
      return;
    }
    pickFiles({}, guarded(addFiles));
  }));
  // The browser may clear the page's storage when room runs short, unless asked to keep it.
  element('try-it').addEventListener('click', () => {
    navigator.storage.persist?.();
    element('try-it').textContent = reopenLabel;
  });
  labelTryButton().catch(() => {});
}

wire();
window.viqKeptTry = {download, driveZip, addFiles, startAgain, hasKeptTry};
