// Discord's REST API and gateway on loopback, for the tests of the bot with its real transport.
// The application's owner, user 41, sits in the voice channel "Channel" of the server "Server".
// A token that begins with "team" belongs to a team whose owner is user 77; one that begins with
// "gone" is refused by the gateway with close code 4004; with one that begins with "e2ee" the
// voice server closes every connection with 4017 after its identify; with "slow" the gateway never
// names a voice server; with "hang" the voice server never answers an identify; any token of
// fewer than 30 characters is refused by REST, and so is one that begins with "bad". It prints
// {"op":"listening","port":N} and then one line for each thing it was asked, without the token.
import { createCipheriv, createDecipheriv, createSign, generateKeyPairSync, randomBytes } from 'node:crypto';
import { createSocket } from 'node:dgram';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createTlsServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { DAVESession } from '@snazzah/davey';
import { WebSocketServer } from 'ws';

const owner = '41';
const bot = '99';
const ownerSsrc = 222;
const strangerSsrc = 333;

function note(message) {
  process.stdout.write(`${JSON.stringify(message)}\n`);
}

function tokenOf(request) {
  const authorization = request.headers.authorization ?? '';
  return authorization.startsWith('Bot ') ? authorization.slice(4) : '';
}

const server = createServer((request, response) => {
  const token = tokenOf(request);
  const path = request.url.replace(/^\/api\/v\d+/, '');
  note({ op: 'request', path, authorized: token.length >= 30 });
  const reply = (status, body) => {
    response.writeHead(status, { 'content-type': 'application/json' });
    response.end(JSON.stringify(body));
  };
  if (token.length < 30 || token.startsWith('bad')) {
    return reply(401, { message: '401: Unauthorized', code: 0 });
  }
  if (path === '/applications/@me') {
    return reply(200, {
      id: '10',
      name: 'Pit Wall',
      owner: { id: '41' },
      team: token.startsWith('team') ? { id: '5', owner_user_id: '77' } : null,
    });
  }
  if (path === '/users/@me') {
    return reply(200, { id: '99', username: 'pitwall', discriminator: '0' });
  }
  if (path === '/gateway/bot') {
    return reply(200, {
      url: `ws://127.0.0.1:${server.address().port}`,
      shards: 1,
      session_start_limit: { total: 1000, remaining: 1000, reset_after: 0, max_concurrency: 1 },
    });
  }
  return reply(404, { message: '404: Not Found', code: 0 });
});

const gatewaySockets = new Set();
let voiceChannel = null;
let gatewaySend = null;
let voiceCloseCode = null;
let voiceSilent = false;
let serverNamed = true;
const gateway = new WebSocketServer({ server });
gateway.on('connection', (socket) => {
  let sequence = 0;
  const send = (gatewaySend = (op, d, t) => {
    const payload = { op, d, s: null, t: null };
    if (op === 0) {
      sequence += 1;
      payload.s = sequence;
      payload.t = t;
    }
    socket.send(JSON.stringify(payload));
  });
  socket.on('message', (data) => {
    const message = JSON.parse(String(data));
    if (message.op === 1) {
      return send(11, null);
    }
    if (message.op === 2) {
      const token = message.d.token;
      note({ op: 'identify', intents: message.d.intents, shard: message.d.shard });
      if (token.startsWith('gone')) {
        return socket.close(4004, 'Authentication failed');
      }
      voiceCloseCode = token.startsWith('e2ee') ? 4017 : null;
      voiceSilent = token.startsWith('hang');
      serverNamed = !token.startsWith('slow');
      send(
        0,
        {
          v: 10,
          user: { id: '99', username: 'pitwall', bot: true },
          guilds: [{ id: '1', unavailable: true }],
          session_id: 'session',
          resume_gateway_url: `ws://127.0.0.1:${server.address().port}`,
          shard: [0, 1],
          application: { id: '10', flags: 0 },
        },
        'READY',
      );
      send(
        0,
        {
          id: '1',
          name: 'Server',
          unavailable: false,
          channels: [
            { id: '100', name: 'Channel', type: 2 },
            { id: '101', name: 'Other', type: 2 },
          ],
          voice_states: [{ user_id: '41', channel_id: '100', session_id: 'x' }],
        },
        'GUILD_CREATE',
      );
      return;
    }
    if (message.op === 4) {
      note({ op: 'voiceState', channel: message.d.channel_id, deaf: message.d.self_deaf, at: Date.now() });
      const channel = message.d.channel_id ?? null;
      send(0, { guild_id: '1', channel_id: channel, user_id: bot, session_id: 'voice-session', deaf: false, mute: false, self_deaf: false, self_mute: false, suppress: false }, 'VOICE_STATE_UPDATE');
      if (channel && serverNamed) {
        voiceChannel = channel;
        send(0, { token: 'voice-token', guild_id: '1', endpoint: `127.0.0.1:${voice.address().port}` }, 'VOICE_SERVER_UPDATE');
      }
    }
  });
  gatewaySockets.add(socket);
  socket.on('close', () => gatewaySockets.delete(socket));
  socket.on('close', (code, reason) => note({ op: 'closed', code, reason: String(reason) }));
  send(10, { heartbeat_interval: 45000 });
});

// The voice server: TLS with a certificate of its own for 127.0.0.1, which the transport trusts
// through NODE_EXTRA_CA_CERTS; transport encryption AES-256-GCM; an end-to-end group in which the
// fake is the external sender and a second end-to-end session plays the owner.
const folder = mkdtempSync(join(tmpdir(), 'fake-discord-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
const certificate = join(folder, 'voice.pem');
const key = join(folder, 'voice.key');
execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-addext', 'basicConstraints=critical,CA:TRUE', '-keyout', key, '-out', certificate], { stdio: 'ignore' });
const voice = createTlsServer({ cert: readFileSync(certificate), key: readFileSync(key) });
voice.on('tlsClientError', (error) => note({ op: 'tlsError', error: String(error) }));
voice.on('secureConnection', () => note({ op: 'tlsConnection' }));
const udp = createSocket('udp4');
const externalKeys = generateKeyPairSync('ec', { namedCurve: 'P-256' });
let call = null;
// The bot's socket, as its address discovery showed it.
let discovered = null;

function varint(n) {
  if (n < 64) {return Buffer.from([n]);}
  if (n < 16384) {return Buffer.from([0x40 | (n >> 8), n & 0xff]);}
  const out = Buffer.alloc(4);
  out.writeUInt32BE((0x80000000 | n) >>> 0);
  return out;
}
const opaque = (bytes) => Buffer.concat([varint(bytes.length), bytes]);
const u16 = (n) => Buffer.from([n >> 8, n & 0xff]);
const u32 = (n) => {
  const out = Buffer.alloc(4);
  out.writeUInt32BE(n);
  return out;
};
const u64 = (n) => {
  const out = Buffer.alloc(8);
  out.writeBigUInt64BE(BigInt(n));
  return out;
};

function externalSender() {
  const jwk = externalKeys.publicKey.export({ format: 'jwk' });
  const point = Buffer.concat([Buffer.from([4]), Buffer.from(jwk.x, 'base64url'), Buffer.from(jwk.y, 'base64url')]);
  return Buffer.concat([opaque(point), u16(1), opaque(Buffer.from('fake'))]);
}

// An Add proposal for a key package, from external sender 0, as one MLS public message.
function addProposal(channel, keyPackage, epoch = 0) {
  const content = Buffer.concat([opaque(u64(channel)), u64(epoch), Buffer.from([2]), u32(0), opaque(Buffer.alloc(0)), Buffer.from([2]), u16(1), keyPackage]);
  const tbs = Buffer.concat([u16(1), u16(1), content]);
  const signContent = Buffer.concat([opaque(Buffer.from('MLS 1.0 FramedContentTBS')), opaque(tbs)]);
  const signature = createSign('SHA256').update(signContent).sign({ key: externalKeys.privateKey, dsaEncoding: 'der' });
  return Buffer.concat([u16(1), u16(1), content, opaque(signature)]);
}

// A key package without the MLS message header that the sessions put before it.
function bareKeyPackage(message) {
  return message.readUInt16BE(2) === 5 ? message.subarray(4) : message;
}

// A proposal to add a user whom the voice server never announced; the group is at epoch 1 once
// the bot has joined it.
function proposeStranger() {
  if (!call) {
    return;
  }
  const stranger = new DAVESession(1, '77', call.channel);
  const proposal = addProposal(call.channel, bareKeyPackage(stranger.getSerializedKeyPackage()), 1);
  call.sendBinary(27, Buffer.concat([Buffer.from([0]), opaque(proposal)]));
}

function seal(secret, header, payload, counter) {
  const nonce = Buffer.alloc(12);
  nonce.writeUInt32BE(counter, 0);
  const cipher = createCipheriv('aes-256-gcm', secret, nonce);
  cipher.setAAD(header);
  return Buffer.concat([header, cipher.update(payload), cipher.final(), cipher.getAuthTag(), nonce.subarray(0, 4)]);
}

function open(secret, packet) {
  let headerSize = 12;
  if ((packet[0] >> 4) & 1) {headerSize += 4;}
  const nonce = Buffer.alloc(12);
  packet.copy(nonce, 0, packet.length - 4);
  const header = packet.subarray(0, headerSize);
  const decipher = createDecipheriv('aes-256-gcm', secret, nonce);
  decipher.setAAD(header);
  decipher.setAuthTag(packet.subarray(packet.length - 20, packet.length - 4));
  let body = Buffer.concat([decipher.update(packet.subarray(headerSize, packet.length - 20)), decipher.final()]);
  if (headerSize === 16) {body = body.subarray(4 * packet.readUInt16BE(14));}
  return body;
}

udp.on('message', (packet, from) => {
  if (packet.length === 74 && packet.readUInt16BE(0) === 1) {
    discovered = from;
    const reply = Buffer.alloc(74);
    reply.writeUInt16BE(2, 0);
    reply.writeUInt16BE(70, 2);
    reply.writeUInt32BE(packet.readUInt32BE(4), 4);
    reply.write('127.0.0.1', 8);
    reply.writeUInt16BE(from.port, 72);
    udp.send(reply, from.port, from.address);
    return;
  }
  if (!call || packet.length < 32 || packet[1] !== 0x78) {return;}
  call.address = from;
  try {
    const end = open(call.secret, packet);
    const opus = call.driver.decrypt(bot, 0, end);
    note({ op: 'rtp', seq: packet.readUInt16BE(2), at: Date.now(), data: opus.toString('base64') });
  } catch (error) {
    note({ op: 'rtpError', error: String(error) });
  }
});

const voiceSockets = new WebSocketServer({ server: voice });
voiceSockets.on('connection', (socket) => {
  let sequence = 0;
  const sendJson = (op, d) => socket.send(JSON.stringify({ op, d, seq: ++sequence }));
  const sendBinary = (op, payload) => socket.send(Buffer.concat([u16(++sequence), Buffer.from([op]), payload]));
  const channel = voiceChannel;
  const secret = randomBytes(32);
  const driver = new DAVESession(1, owner, channel);
  socket.on('message', (data, binary) => {
    if (binary) {
      const op = data[0];
      if (op !== 26) {return;}
      const keyPackage = bareKeyPackage(data.subarray(1));
      const sender = externalSender();
      sendBinary(25, sender);
      driver.setExternalSender(sender);
      const proposal = addProposal(channel, keyPackage);
      const { commit, welcome } = driver.processProposals(0, opaque(proposal), [bot]);
      try {
        driver.processCommit(commit);
      } catch (error) {
        note({ op: 'daveError', error: String(error) });
      }
      sendBinary(30, Buffer.concat([u16(0), welcome]));
      call = { driver, secret, address: discovered, channel, socket, sendBinary, counter: 0, seq: 0 };
      note({ op: 'daveGroup', channel });
      return;
    }
    const message = JSON.parse(String(data));
    switch (message.op) {
      case 0:
        note({ op: 'voiceIdentify', user: message.d.user_id, dave: message.d.max_dave_protocol_version });
        if (voiceCloseCode) {
          return socket.close(voiceCloseCode, 'E2EE/DAVE protocol required');
        }
        if (voiceSilent) {return;}
        // It prefers an encryption that the fake's packets do not use.
        sendJson(2, { ssrc: 111, ip: '127.0.0.1', port: udp.address().port, modes: ['aead_xchacha20_poly1305_rtpsize', 'aead_aes256_gcm_rtpsize'], heartbeat_interval: 1 });
        return;
      case 1:
        note({ op: 'selectProtocol', mode: message.d.data?.mode ?? null });
        sendJson(11, { user_ids: [owner, '55'] });
        sendJson(4, { mode: message.d.data?.mode ?? 'aead_aes256_gcm_rtpsize', secret_key: [...secret], dave_protocol_version: 1 });
        sendJson(5, { user_id: owner, ssrc: ownerSsrc, speaking: 1 });
        sendJson(5, { user_id: '55', ssrc: strangerSsrc, speaking: 1 });
        return;
      case 3:
        sendJson(6, { t: message.d.t });
        return;
      default:
    }
  });
  socket.on('close', () => {
    if (call?.socket === socket) {call = null;}
  });
  sendJson(8, { heartbeat_interval: 5000 });
});

// The owner's voice, end-to-end encrypted by the owner's session, and a stranger's beside it.
function speak(packets) {
  packets.forEach((data, index) => {
    setTimeout(() => {
      if (!call?.address) {return;}
      const opus = Buffer.from(data, 'base64');
      for (const [ssrc, payload] of [[ownerSsrc, call.driver.encryptOpus(opus)], [strangerSsrc, opus]]) {
        const header = Buffer.alloc(12);
        header[0] = 0x80;
        header[1] = 0x78;
        header.writeUInt16BE(call.seq++ & 0xffff, 2);
        header.writeUInt32BE((index * 960) >>> 0, 4);
        header.writeUInt32BE(ssrc, 8);
        udp.send(seal(call.secret, header, payload, ++call.counter), call.address.port, call.address.address);
      }
    }, index * 20);
  });
}

// A datagram too short for any header, and a packet of the owner's that fails to decrypt.
function sendJunk() {
  if (!call?.address) {
    return;
  }
  const { port, address } = call.address;
  udp.send(Buffer.alloc(10, 0x90), port, address);
  const header = Buffer.alloc(12);
  header[0] = 0x80;
  header[1] = 0x78;
  header.writeUInt16BE(call.seq++ & 0xffff, 2);
  header.writeUInt32BE(ownerSsrc, 8);
  udp.send(Buffer.concat([header, randomBytes(40)]), port, address);
}

function moveOwner(channel) {
  gatewaySend?.(0, { guild_id: '1', channel_id: channel, user_id: owner, session_id: 'x', deaf: false, mute: false, self_deaf: false, self_mute: false, suppress: false }, 'VOICE_STATE_UPDATE');
}

let ready = 0;
const listening = () => {
  ready += 1;
  if (ready === 3) {note({ op: 'listening', port: server.address().port, certificate });}
};
server.listen(0, '127.0.0.1', listening);
voice.listen(0, '127.0.0.1', listening);
udp.bind(0, '127.0.0.1', listening);
createInterface({ input: process.stdin })
  .on('line', (line) => {
    const message = JSON.parse(line);
    if (message.op === 'speak') {speak(message.packets);}
    if (message.op === 'junk') {
      sendJunk();
    }
    if (message.op === 'move') {moveOwner(message.channel);}
    if (message.op === 'proposeStranger') {proposeStranger();}
    if (message.op === 'closeVoice') {call?.socket.close(message.code, 'closed by the test');}
  })
  .on('close', () => process.exit(0));
