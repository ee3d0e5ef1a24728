// A real vintra-service for page tests: started on a free loopback port with a temporary data
// folder, configured through its admin command and seeded through its own API, as the launcher
// would use it.
import { spawn, spawnSync } from 'node:child_process';
import { createCipheriv, createDecipheriv, createHash, randomUUID, X509Certificate } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const servicePath = process.env.VINTRA_SERVICE;

// The cipher pairs of the launcher's settings (compiled-in defaults).
const kSetupRequest = { key: '19e8ba8e16934e16c9b8a492fcb3ad1e', vector: '5c7a9fa7499771386dc49ab0de649042' };
const kSetupAnswer = { key: 'c842272f7cf6f94ffb0eb63a3daf752c', vector: '9a4fa379d21a7732515863aa5b0d8f6b' };
const kAccountRequest = { key: '84cf8af99c9d5f871454c95f59d9aa3b', vector: 'b2b6f6b5d47c448de727a00c08c05615' };

function cipherOf(pair, make) {
  return make('aes-128-cbc', Buffer.from(pair.key, 'hex'), Buffer.from(pair.vector, 'hex'));
}
function encrypt(text, pair) {
  const cipher = cipherOf(pair, createCipheriv);
  return Buffer.concat([cipher.update(text, 'utf8'), cipher.final()]).toString('base64');
}
function decrypt(base64, pair) {
  const decipher = cipherOf(pair, createDecipheriv);
  return Buffer.concat([decipher.update(Buffer.from(base64, 'base64')), decipher.final()]).toString('utf8');
}
const md5 = (text) => createHash('md5').update(text, 'utf8').digest('hex');

export class Service {
  static async start() {
    if (!servicePath) throw new Error('VINTRA_SERVICE must name the vintra-service program');
    const service = new Service(mkdtempSync(join(tmpdir(), 'vintra-pages-')));
    await service.launch();
    return service;
  }

  constructor(dataFolder) {
    this.dataFolder = dataFolder;
    this.device = { id: randomUUID().toUpperCase(), user: 'page-tests', session: randomUUID() };
  }

  async launch() {
    this.process = spawn(servicePath, ['--port', '0', '--data', this.dataFolder], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    const lines = createInterface({ input: this.process.stdout });
    this.origin = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('vintra-service did not start')), 20000);
      this.process.once('exit', (code) => reject(new Error('vintra-service ended with ' + code)));
      lines.on('line', (line) => {
        const listening = /^listening (https:\/\/\S+)$/.exec(line);
        if (listening) {
          clearTimeout(timer);
          resolve(listening[1]);
        }
      });
    });
    // Chromium trusts this certificate, and only it, by the hash of its public key.
    const certificate = new X509Certificate(readFileSync(join(this.dataFolder, 'certificate.pem')));
    const spki = certificate.publicKey.export({ type: 'spki', format: 'der' });
    this.spkiHash = createHash('sha256').update(spki).digest('base64');
  }

  async stop() {
    if (this.process && this.process.exitCode === null) {
      const ended = new Promise((resolve) => this.process.once('exit', resolve));
      this.process.kill('SIGTERM');
      await ended;
    }
    rmSync(this.dataFolder, { recursive: true, force: true });
  }

  url(path) { return this.origin + path; }

  admin(...args) {
    const run = spawnSync(servicePath, ['admin', '--data', this.dataFolder, ...args], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error('admin ' + args.join(' ') + ' failed: ' + run.stderr);
    return run.stdout;
  }

  // Node's own client trusts the service's certificate for these calls only.
  async post(path, body) {
    const { request } = await import('node:https');
    const ca = readFileSync(join(this.dataFolder, 'certificate.pem'));
    return new Promise((resolve, reject) => {
      const call = request(this.url(path), {
        method: 'POST', ca, checkServerIdentity: () => undefined,
        headers: { 'Content-Type': 'text/plain; charset=ISO-8859-1' },
      }, (answer) => {
        let text = '';
        answer.setEncoding('latin1');
        answer.on('data', (chunk) => { text += chunk; });
        answer.on('end', () => (answer.statusCode === 200 ? resolve(text)
          : reject(new Error(path + ' answered ' + answer.statusCode + ': ' + text))));
      });
      call.on('error', reject);
      call.end(body);
    });
  }

  envelope(checksumParts, members, pair) {
    const body = { checksum: md5(checksumParts.join('|')), ...members };
    return encrypt(JSON.stringify(body), pair);
  }

  // The start-up exchange for this test's device; gives the service key.
  async key() {
    const { id, user, session } = this.device;
    const answer = await this.post('/api/setup', this.envelope([user, id, session],
      { deviceId: id, deviceUsername: user, sessionId: session, version: 'v3.0.18' }, kSetupRequest));
    return JSON.parse(decrypt(answer, kSetupAnswer)).session.key;
  }

  // Saves accounts for the key, in this order, as the launcher does after a saved login.
  async addAccounts(key, names) {
    const { id, session } = this.device;
    for (const name of names) {
      await this.post('/api/zusername/add', this.envelope([name, key, id, session, 'ZACC', 'ADD_ACCOUNT'],
        { z_acc: name, key, deviceId: id, sessionId: session }, kAccountRequest));
    }
  }
}
