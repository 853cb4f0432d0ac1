// A folder of the page's private storage as a list of files, lists of files as zips, and
// the file input: what the kept try and the copy of a folder opened without a directory
// picker share. A path is "/"-separated and relative to its folder ("VIQ/VIQ.COM"); a folder's
// own entry ends with "/".

// fflate (from npm, bundled into the site) only when a zip is made or read.
let zipLibrary = null;
async function fflate() {
  if (!zipLibrary) {
    await import('./fflate.js');  // its browser build sets self.fflate
    zipLibrary = self.fflate;
  }
  return zipLibrary;
}

// Opens a file input, of several files or (`directory`) of a folder's files, and calls
// `picked` with the File objects once chosen. A "cancel" only says so: a browser under a
// driver reports one and fills the input afterwards, which then counts. The input takes
// several files also with directory selection, which is how a driver hands it a folder.
let openInput = null;
export function pickFiles({directory = false}, picked) {
  openInput?.remove();
  const input = document.createElement('input');
  openInput = input;
  input.type = 'file';
  input.multiple = true;
  input.webkitdirectory = directory;
  input.hidden = true;
  document.body.append(input);
  input.addEventListener('cancel', () => viqPage.say(directory ? 'No folder picked.' : 'No file picked.'));
  input.addEventListener('change', () => {
    const files = Array.from(input.files);
    input.remove();
    picked(files);
  });
  if ('showPicker' in HTMLInputElement.prototype) {
    input.showPicker();
  } else {
    input.click();
  }
}

// Every file and folder below `directory`, sorted by path: {path, handle, kind}.
export async function entriesOf(directory, prefix = '') {
  const found = [];
  const children = [];
  for await (const handle of directory.values()) children.push(handle);
  children.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  for (const handle of children) {
    if (handle.kind === 'directory') {
      found.push({path: prefix + handle.name + '/', handle, kind: 'directory'});
      found.push(...(await entriesOf(handle, prefix + handle.name + '/')));
    } else {
      found.push({path: prefix + handle.name, handle, kind: 'file'});
    }
  }
  return found;
}

// The path as a list of names, or null when it would leave its folder or names nothing
// ("..", ".", an empty name, a drive letter, a control character). A backslash separates
// names too, as in zips made on DOS.
export function namesOf(path) {
  const names = path.replace(/\\/g, '/').replace(/\/+$/, '').split('/');
  const bad = (name) => name === '' || name === '.' || name === '..' || /[\x00-\x1f:]/.test(name);
  return names.length === 0 || names.some(bad) ? null : names;
}

// The folder `names` below `directory`, made where missing.
export async function folderOf(directory, names) {
  for (const name of names) directory = await directory.getDirectoryHandle(name, {create: true});
  return directory;
}

// Writes `bytes` as the file at `path` below `directory`; a folder on the way is made.
// The old content stays until the new one is complete.
export async function writeFile(directory, path, bytes) {
  const names = namesOf(path);
  if (!names) throw new Error('"' + path + '" cannot be a file\'s path there');
  const parent = await folderOf(directory, names.slice(0, -1));
  const handle = await parent.getFileHandle(names[names.length - 1], {create: true});
  const stream = await handle.createWritable();
  try {
    await stream.write(bytes);
  } catch (problem) {
    await stream.abort();
    throw problem;
  }
  await stream.close();
}

// A zip of `files` ({path, file}: a File or Blob, its lastModified kept as the entry's
// time) and of the folders `folders` (paths ending in "/").
export async function zipOf(files, folders = []) {
  const {zipSync} = await fflate();
  const tree = {};
  for (const path of folders) tree[path] = [new Uint8Array(0), {level: 0}];
  for (const {path, file} of files) {
    const mtime = new Date(Math.max(file.lastModified || Date.now(), Date.UTC(1980, 0, 2)));
    tree[path] = [new Uint8Array(await file.arrayBuffer()), {mtime}];
  }
  return zipSync(tree, {level: 6});
}

// Whether `bytes` start as a zip does.
export function looksLikeZip(bytes) {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b &&
         ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));
}

// The entries of the zip `bytes`: {path, bytes} for a file, {path} ending in "/" for a
// folder. Throws when the zip is damaged or an entry's name would leave the folder it is
// unpacked into (nothing is unpacked then).
export async function unzipped(bytes) {
  const {unzipSync} = await fflate();
  let entries;
  try {
    entries = unzipSync(bytes);
  } catch (problem) {
    throw new Error('the zip cannot be read (' + problem.message + ')');
  }
  const refused = Object.keys(entries).filter((path) => !namesOf(path));
  if (refused.length > 0) {
    throw new Error('the zip names places outside its folder: ' + refused.join(', ') +
                    '; nothing of it was added');
  }
  return Object.entries(entries).map(([path, content]) => {
    const names = namesOf(path);
    return path.endsWith('/') || path.endsWith('\\') ? {path: names.join('/') + '/'}
                                                     : {path: names.join('/'), bytes: content};
  });
}

// Unpacks `entries` (as unzipped gives them) below `directory`.
export async function unpack(directory, entries) {
  for (const entry of entries) {
    if (entry.bytes) {
      await writeFile(directory, entry.path, entry.bytes);
    } else {
      await folderOf(directory, namesOf(entry.path));
    }
  }
}

// Bytes as a size for people: "812 bytes", "4.2 KB", "1.3 MB".
export function sizeText(bytes) {
  if (bytes < 1000) return bytes + ' bytes';
  if (bytes < 1e6) return (bytes / 1e3).toFixed(1) + ' KB';
  return (bytes / 1e6).toFixed(1) + ' MB';
}
