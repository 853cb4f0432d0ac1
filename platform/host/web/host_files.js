// The browser's side of the host files (host_files_web.cpp): the folder the page was
// given (a FileSystemDirectoryHandle: one the user picked, or one of the page's private
// storage) is the host's root "/". Paths are "/"-separated names below it; names count
// their case, as on a POSIX host. An open file is kept whole in memory and goes to the
// folder at its close and at every commit, through a writable stream whose close puts
// the new content in place in one step (the old content stays until then).
var viqHost = {
  // Set by the page before a program starts: the folder that is "/", or instead
  // `mounts`, folders by name, each "/NAME" (the installer's distribution and drive); and
  // the host's current directory.
  root: null,
  mounts: null,
  cwd: '/',
  files: new Map(),
  nextFile: 3,
  // The numbers of platform::host::Error.
  error: {None: 0, NotFound: 1, PathNotFound: 2, TooManyOpen: 3, Denied: 4, NotSameDevice: 5,
          DiskFull: 6, BadHandle: 7, Locked: 8, Other: 9},

  names(path) {
    return path.split('/').filter((name) => name.length > 0);
  },

  errorOf(problem, missing) {
    switch (problem && problem.name) {
      case 'NotFoundError':
        return missing;
      case 'TypeMismatchError':
        return viqHost.error.PathNotFound;
      case 'NotAllowedError':
      case 'NoModificationAllowedError':
      case 'InvalidModificationError':
      case 'SecurityError':
        return viqHost.error.Denied;
      case 'QuotaExceededError':
        return viqHost.error.DiskFull;
      default:
        console.error('host file call failed', problem);
        return viqHost.error.Other;
    }
  },

  // The directory handle of `names`, or throws (NotFoundError, TypeMismatchError).
  async directory(names) {
    let directory = viqHost.root;
    let rest = names;
    if (viqHost.mounts) {
      if (names.length === 0) return null;  // the mounts' root holds no files
      directory = viqHost.mounts[names[0]];
      if (!directory) throw new DOMException('no such folder', 'NotFoundError');
      rest = names.slice(1);
    }
    for (const name of rest) directory = await directory.getDirectoryHandle(name);
    return directory;
  },

  // {kind: 'file'|'directory', handle, parent, name} for `path`, null when missing. A
  // missing or non-directory step on the way throws.
  async find(path) {
    const names = viqHost.names(path);
    if (names.length === 0) return {kind: 'directory', handle: viqHost.root, parent: null, name: ''};
    const name = names[names.length - 1];
    if (viqHost.mounts && names.length === 1) {
      const handle = viqHost.mounts[name];
      return handle ? {kind: 'directory', handle: handle, parent: null, name: name} : null;
    }
    const parent = await viqHost.directory(names.slice(0, -1));
    // The listing, so that a name reaches only the entry of exactly that spelling.
    for await (const handle of parent.values()) {
      if (handle.name === name) return {kind: handle.kind, handle: handle, parent: parent, name: name};
    }
    return null;
  },

  async status(path) {
    try {
      const found = await viqHost.find(path);
      if (!found) return null;
      if (found.kind === 'directory') return {directory: true, size: 0, modified: 0};
      const file = await found.handle.getFile();
      return {directory: false, size: file.size, modified: Math.floor(file.lastModified / 1000)};
    } catch (problem) {
      return null;
    }
  },

  async list(path) {
    try {
      const found = await viqHost.find(path);
      if (!found || found.kind !== 'directory') return null;
      const names = ['.', '..'];
      if (viqHost.mounts && viqHost.names(path).length === 0) {
        names.push.apply(names, Object.keys(viqHost.mounts));
        return names;
      }
      for await (const name of found.handle.keys()) names.push(name);
      return names;
    } catch (problem) {
      return null;
    }
  },

  async remove(path) {
    try {
      const found = await viqHost.find(path);
      if (!found) return viqHost.error.NotFound;
      if (found.kind !== 'file') return viqHost.error.Denied;
      await found.parent.removeEntry(found.name);
      return viqHost.error.None;
    } catch (problem) {
      return viqHost.errorOf(problem, viqHost.error.PathNotFound);
    }
  },

  async makeDirectory(path) {
    try {
      const names = viqHost.names(path);
      if (names.length === 0 || (await viqHost.find(path))) return viqHost.error.Denied;
      const parent = await viqHost.directory(names.slice(0, -1));
      await parent.getDirectoryHandle(names[names.length - 1], {create: true});
      return viqHost.error.None;
    } catch (problem) {
      return viqHost.errorOf(problem, viqHost.error.PathNotFound);
    }
  },

  // Writes `bytes` as the whole content of the file `handle`; the content is replaced
  // when the stream closes, not before.
  async put(handle, bytes) {
    const stream = await handle.createWritable({keepExistingData: false});
    try {
      await stream.write(bytes);
    } catch (problem) {
      await stream.abort();
      throw problem;
    }
    await stream.close();
  },

  async rename(from, to) {
    try {
      const source = await viqHost.find(from);
      if (!source) return viqHost.error.NotFound;
      const names = viqHost.names(to);
      if (names.length === 0) return viqHost.error.Denied;
      const targetParent = await viqHost.directory(names.slice(0, -1));
      const targetName = names[names.length - 1];
      const target = await viqHost.find(to);
      if (target && (target.kind === 'directory' || source.kind === 'directory')) {
        return viqHost.error.Denied;
      }
      if (source.kind === 'file') {
        // The target gets the new content in one step (the old one until then), then
        // the source goes: a stop between the two leaves both names, never a part.
        const targetHandle = await targetParent.getFileHandle(targetName, {create: true});
        const content = await (await source.handle.getFile()).arrayBuffer();
        await viqHost.put(targetHandle, content);
        await source.parent.removeEntry(source.name);
        return viqHost.error.None;
      }
      if (typeof source.handle.move !== 'function') return viqHost.error.Denied;
      await source.handle.move(targetParent, targetName);
      return viqHost.error.None;
    } catch (problem) {
      return viqHost.errorOf(problem, viqHost.error.PathNotFound);
    }
  },

  // access: 0 read, 1 write, 2 both; opening: 0 existing, 1 truncate, 2 create new.
  async open(path, access, opening) {
    try {
      const names = viqHost.names(path);
      if (names.length === 0) return -viqHost.error.Denied;
      if (viqHost.files.size >= 250) return -viqHost.error.TooManyOpen;
      let found = await viqHost.find(path);
      if (opening === 2) {
        if (found) return -viqHost.error.Denied;
        const parent = await viqHost.directory(names.slice(0, -1));
        const name = names[names.length - 1];
        const handle = await parent.getFileHandle(name, {create: true});
        found = {kind: 'file', handle: handle, parent: parent, name: name};
      }
      if (!found) return -viqHost.error.NotFound;
      if (found.kind !== 'file') return -viqHost.error.Denied;
      const file = await found.handle.getFile();
      const opened = {
        handle: found.handle,
        bytes: opening === 1 ? new Uint8Array(0) : new Uint8Array(await file.arrayBuffer()),
        size: 0,
        position: 0,
        changed: opening === 1,
        readable: access !== 1,
        writable: access !== 0,
        modified: Math.floor(file.lastModified / 1000),
      };
      opened.size = opened.bytes.length;
      const id = viqHost.nextFile++;
      viqHost.files.set(id, opened);
      if (opening === 1) await viqHost.commit(id);
      return id;
    } catch (problem) {
      return -viqHost.errorOf(problem, viqHost.error.PathNotFound);
    }
  },

  async commit(id) {
    const opened = viqHost.files.get(id);
    if (!opened) return viqHost.error.BadHandle;
    if (!opened.changed) return viqHost.error.None;
    try {
      await viqHost.put(opened.handle, opened.bytes.subarray(0, opened.size));
      opened.changed = false;
      return viqHost.error.None;
    } catch (problem) {
      return viqHost.errorOf(problem, viqHost.error.Other);
    }
  },

  async close(id) {
    const result = await viqHost.commit(id);
    viqHost.files.delete(id);
    return result;
  },

  // Room for `size` bytes in the file's buffer.
  reserve(opened, size) {
    if (size <= opened.bytes.length) return;
    const grown = new Uint8Array(Math.max(size, opened.bytes.length * 2, 4096));
    grown.set(opened.bytes.subarray(0, opened.size));
    opened.bytes = grown;
  },
};

// The page reaches this module's host files (the folder it hands the program).
Module['viqHost'] = viqHost;
