// A folder of the user's disk where the browser has no directory picker (Firefox,
// Safari): it comes through the file input with directory selection, or is dropped on
// the page, and is copied into the page's private storage. VIQCFG works on the copy; when
// it ends, the page lists the files it changed, each with where it goes in the user's
// folder, and gives them back as one zip (its paths relative to that folder) or one by one.
// Where the browser can drop a folder as a handle (Chromium), a dropped folder is opened
// in place, as the picker opens one.
import {fileSaveLegacy} from './browser-fs-access.js';
import {entriesOf, namesOf, pickFiles, sizeText, writeFile, zipOf} from './folder_files.js';

const element = (id) => document.getElementById(id);
const hasPicker = typeof window.showDirectoryPicker === 'function';
const copyName = 'folder-copy';

// The files below a dropped folder's entry (the drop's FileSystemDirectoryEntry).
async function filesOfEntry(directory, prefix = '') {
  const reader = directory.createReader();
  const children = [];
  for (;;) {
    const batch = await new Promise((done, fail) => reader.readEntries(done, fail));
    if (batch.length === 0) break;
    children.push(...batch);
  }
  const files = [];
  for (const child of children) {
    if (child.isDirectory) {
      files.push(...(await filesOfEntry(child, prefix + child.name + '/')));
    } else {
      const file = await new Promise((done, fail) => child.file(done, fail));
      files.push({path: prefix + child.name, file});
    }
  }
  return files;
}

// What the copy holds against what was copied: changed or new files, and removed ones.
async function changesOf(copy, originals) {
  const before = new Map(originals.map(({path, file}) => [path, file]));
  const changed = [];
  const now = new Set();
  for (const entry of (await entriesOf(copy)).filter((entry) => entry.kind === 'file')) {
    now.add(entry.path);
    const file = await entry.handle.getFile();
    const old = before.get(entry.path);
    if (old && old.size === file.size) {
      const [a, b] = [new Uint8Array(await old.arrayBuffer()), new Uint8Array(await file.arrayBuffer())];
      if (a.every((byte, i) => byte === b[i])) continue;
    }
    changed.push({path: entry.path, file, isNew: !old});
  }
  const removed = originals.map(({path}) => path).filter((path) => !now.has(path));
  return {changed, removed};
}

function shown(text) {
  const item = document.createElement('li');
  item.textContent = text;
  return item;
}

// The changes listed on the page, with a button for the zip and one for each file.
function showChanges(folderName, {changed, removed}) {
  const box = element('changes');
  box.replaceChildren();
  box.hidden = false;
  const where = folderName ? 'the folder "' + folderName + '"' : 'the folder you opened';
  const heading = document.createElement('p');
  if (changed.length === 0 && removed.length === 0) {
    heading.textContent = 'VIQCFG changed no file of ' + where + '.';
    box.append(heading);
    return;
  }
  heading.textContent = 'VIQCFG worked on a copy of ' + where + ' and changed these files; put ' +
                        'them into ' + where + ' (each path is below it), replacing the old ones:';
  const list = document.createElement('ul');
  for (const {path, file, isNew} of changed) {
    const item = shown(path + (isNew ? ' (new)' : ' (changed)') + ', ' + sizeText(file.size) + ' ');
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Download';
    save.addEventListener('click', () => fileSaveLegacy(file, {fileName: path.split('/').pop()}));
    item.append(save);
    list.append(item);
  }
  for (const path of removed) list.append(shown(path + ' (removed: delete it from ' + where + ')'));
  const zipName = (folderName || 'folder') + '-changed.zip';
  const zip = document.createElement('button');
  zip.type = 'button';
  zip.id = 'changes-zip';
  zip.textContent = 'Download the changed files as ' + zipName;
  zip.addEventListener('click', async () => {
    const bytes = await zipOf(changed.map(({path, file}) => ({path, file})));
    await fileSaveLegacy(new Blob([bytes], {type: 'application/zip'}), {fileName: zipName});
    viqPage.say(zipName + ' (' + sizeText(bytes.length) + '): unpack it into ' + where +
                ', so that each file replaces the old one of its path.');
  });
  box.append(heading, list, zip);
}

// Copies `files` into the private storage, runs VIQCFG on the copy and, when it has
// ended, shows what changed. Resolves with VIQCFG's exit code (null: no installation).
let copies = 0;  // the copies made so far: a later one takes the place of an earlier
async function openCopy(folderName, files) {
  const copyNumber = ++copies;
  element('changes').hidden = true;
  const usable = files.filter(({path}) => namesOf(path));
  const storage = await navigator.storage.getDirectory();
  await viqPage.stop();
  await storage.removeEntry(copyName, {recursive: true}).catch(() => {});
  // Named as the user's folder, which is how the page names it while VIQCFG runs.
  const copy = await (await storage.getDirectoryHandle(copyName, {create: true}))
      .getDirectoryHandle(folderName || 'folder', {create: true});
  viqPage.say('Copying ' + usable.length + ' files into the page\'s private storage…');
  for (const {path, file} of usable) await writeFile(copy, path, file);
  const code = await viqPage.openFolder(copy);
  if (code === null || copyNumber !== copies) return code;
  showChanges(folderName, await changesOf(copy, usable));
  return code;
}

// A drop: a folder opened in place where the browser hands its handle, else copied.
async function dropped(event) {
  const item = Array.from(event.dataTransfer.items).find((item) => item.kind === 'file');
  if (!item) return;
  // Both taken at once: a drop's items are gone once its event is over.
  const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
  const asHandle = hasPicker && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
  if (asHandle) {
    const handle = await asHandle;
    if (handle && handle.kind === 'directory' &&
        (await handle.requestPermission({mode: 'readwrite'})) === 'granted') {
      await viqPage.openFolder(handle);
      return;
    }
  }
  if (!entry || !entry.isDirectory) {
    viqPage.say('Drop a folder (the one your DOS emulator mounts as C:, or the VIQ folder).');
    return;
  }
  await openCopy(entry.name, await filesOfEntry(entry));
}

const guarded = (work) => viqPage.guarded(work, 'No folder picked.');

function wire() {
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer.types.includes('Files')) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    guarded(dropped)(event);
  });
  if (hasPicker) return;
  element('open-folder').addEventListener('click', () => {
    viqPage.say('Pick the folder of the installation (or the drive holding VIQ).');
    pickFiles({directory: true}, guarded((files) => {
      // webkitRelativePath is "FOLDER/VIQ/VIQ.COM"; empty where the files came one by one.
      const first = files.find((file) => file.webkitRelativePath);
      const relative = (file) => file.webkitRelativePath.split('/').slice(1).join('/');
      return openCopy(first ? first.webkitRelativePath.split('/')[0] : '',
                      files.map((file) => ({path: file.webkitRelativePath ? relative(file) : file.name, file})));
    }));
  });
  viqPage.say('This browser opens a folder of your disk as a copy: "Open the installation\'s ' +
              'folder" (or drop the folder here) copies it into the page\'s private storage, and ' +
              'the files VIQCFG changes come back to you as downloads. "Try it" works here too.');
}

wire();
window.viqFolderFallback = {openCopy, changesOf};
