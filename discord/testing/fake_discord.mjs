// Discord's REST API and gateway on loopback, for the tests of the bot with its real transport.
// The application's owner, user 41, sits in the voice channel "Channel" of the server "Server".
// A token that begins with "team" belongs to a team whose owner is user 77; one that begins with
// "gone" is refused by the gateway with close code 4004; any token of fewer than 30 characters
// is refused by REST, and so is one that begins with "bad". It prints {"op":"listening","port":N} and then one line for each thing it
// was asked, without the token.
import { createServer } from 'node:http';
import { WebSocketServer } from 'ws';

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

const gateway = new WebSocketServer({ server });
gateway.on('connection', (socket) => {
  let sequence = 0;
  const send = (op, d, t) => {
    const payload = { op, d, s: null, t: null };
    if (op === 0) {
      sequence += 1;
      payload.s = sequence;
      payload.t = t;
    }
    socket.send(JSON.stringify(payload));
  };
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
      note({ op: 'voiceState', channel: message.d.channel_id, deaf: message.d.self_deaf });
    }
  });
  socket.on('close', (code, reason) => note({ op: 'closed', code, reason: String(reason) }));
  send(10, { heartbeat_interval: 45000 });
});

server.listen(0, '127.0.0.1', () => note({ op: 'listening', port: server.address().port }));
process.stdin.resume();
process.stdin.on('end', () => process.exit(0));
