// The test's installation, made by the native programs: the stand-in distribution
// (viq-mkdist), installed by install onto a drive folder, and what the native headless
// VIQCFG shows of it.
import {execFileSync, spawnSync} from 'node:child_process';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

export const nativeBin = resolve(process.env.VIQ_NATIVE_BIN || new URL('../../build/bin', import.meta.url).pathname);

// The installer's answers: the directory, then the defaults of every later question.
export const installAnswers = 'C:\\VIQ\n\n\n\n\n\n';

export function makeInstallation() {
  const work = mkdtempSync(join(tmpdir(), 'viq-web-test-'));
  const dist = join(work, 'dist');
  const drive = join(work, 'c');
  execFileSync(join(nativeBin, 'viq-mkdist'), [dist]);
  execFileSync('mkdir', ['-p', drive]);
  execFileSync(join(nativeBin, 'install'), [], {
    cwd: dist, input: installAnswers, env: {...process.env, VIQ_DRIVE_C: drive, NO_COLOR: '1'},
  });
  return {work, dist, drive};
}

// The screen of the native headless VIQCFG after `script` (input script lines), as PNG bytes.
export function nativeScreen(drive, script, work) {
  const scriptFile = join(work, `script-${Date.now()}.txt`);
  execFileSync('sh', ['-c', 'cat > "$0"', scriptFile], {input: script});
  const shot = join(work, `shot-${Date.now()}.png`);
  const run = spawnSync(join(nativeBin, 'VIQCFG'), ['C:\\VIQ\\'], {
    env: {...process.env, VIQ_DRIVE_C: drive, VIQ_VIDEO: 'headless', VIQ_SCRIPT: scriptFile,
          VIQ_SCREENSHOT: shot},
  });
  return {png: readFileSync(shot), code: run.status, stderr: String(run.stderr)};
}

// Every file below `folder`: {path: 'VIQ/VIQ.COM', bytes: base64}.
export function filesBelow(folder, prefix = '') {
  const files = [];
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) {
      files.push(...filesBelow(path, prefix + name + '/'));
    } else {
      files.push({path: prefix + name, bytes: readFileSync(path).toString('base64')});
    }
  }
  return files;
}

// The native headless VIQCFG through `script` on a copy of the installation's drive
// with the `extra` files ({path, bytes} in base64) in it; the copy is left in `drive`.
export function nativeSession(installation, script, extra = []) {
  const drive = mkdtempSync(join(installation.work, 'session-'));
  cpSync(installation.drive, drive, {recursive: true});
  for (const file of extra) writeFileSync(join(drive, file.path), Buffer.from(file.bytes, 'base64'));
  const scriptFile = join(installation.work, `session-${Date.now()}.txt`);
  execFileSync('sh', ['-c', 'cat > "$0"', scriptFile], {input: script});
  const run = spawnSync(join(nativeBin, 'VIQCFG'), ['C:\\VIQ\\'], {
    env: {...process.env, VIQ_DRIVE_C: drive, VIQ_VIDEO: 'headless', VIQ_SCRIPT: scriptFile},
  });
  return {drive, code: run.status, stderr: String(run.stderr)};
}

// The native headless VIQCFG on `drive` with no input: its exit code and standard error.
export function nativeScreenless(drive) {
  const run = spawnSync(join(nativeBin, 'VIQCFG'), ['C:\\VIQ\\'], {
    env: {...process.env, VIQ_DRIVE_C: drive, VIQ_VIDEO: 'headless', VIQ_SCRIPT: '/dev/null'},
  });
  return {code: run.status, stderr: String(run.stderr)};
}

// A copy of the installation's drive without the files `removed`.
export function copyOfDrive(installation, removed) {
  const drive = mkdtempSync(join(installation.work, 'copy-'));
  cpSync(installation.drive, drive, {recursive: true});
  for (const path of removed) rmSync(join(drive, path));
  return drive;
}
