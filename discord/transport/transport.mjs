// Carries Discord's REST, gateway and voice connection for the program, over standard input and
// output: one JSON object a line each way. The program keeps every decision; this process only
// moves bytes. It never writes the token or a raw gateway event anywhere, and it ends when its
// standard input closes.
import { createInterface } from 'node:readline';
import { REST } from '@discordjs/rest';
import { WebSocketManager, WebSocketShardEvents } from '@discordjs/ws';
import {
  EndBehaviorType,
  VoiceConnectionStatus,
  joinVoiceChannel,
} from '@discordjs/voice';

const restTimeoutMs = 10_000;
// The voice server's first message, which lists the transport encryptions it offers.
const voiceReadyOp = 2;
// Close codes after which the gateway client does not come back by itself.
const finalCloseCodes = new Set([4004, 4010, 4011, 4012, 4013, 4014]);
const forwarded = new Set([
  'READY',
  'CHANNEL_UPDATE',
  'GUILD_CREATE',
  'GUILD_DELETE',
  'VOICE_STATE_UPDATE',
]);

let token = '';
let api = '';
let rest = null;
let gateway = null;
let botUser = '';
// How voice connections are made, as the program gives it before its first join: the one
// transport encryption, the limits of the handshake and of each connection, and the rejoins.
let voice = null;
// One voice adapter and connection per server.
const adapters = new Map();
const calls = new Map();

function send(message) {
  process.stdout.write(`${JSON.stringify(message)}\n`);
}

// The text of a failure, without anything that could hold the token.
function describe(error) {
  let text = error instanceof Error ? error.message : String(error);
  // A failed fetch says only "fetch failed"; what failed is in its cause.
  if (error instanceof Error && error.cause instanceof Error) {
    text += `: ${error.cause.message}`;
  }
  return token ? text.split(token).join('***') : text;
}

function restClient() {
  if (!rest) {
    const options = { retries: 0, timeout: restTimeoutMs };
    if (api) {options.api = api;}
    rest = new REST(options).setToken(token);
  }
  return rest;
}

async function lookup() {
  try {
    const app = await restClient().get('/applications/@me');
    send({
      op: 'application',
      id: String(app.id ?? ''),
      name: String(app.name ?? ''),
      owner: app.owner?.id ? String(app.owner.id) : '',
      teamOwner: app.team?.owner_user_id ? String(app.team.owner_user_id) : '',
    });
  } catch (error) {
    send({ op: 'failed', error: describe(error) });
  }
}

async function currentUser() {
  try {
    const user = await restClient().get('/users/@me');
    botUser = String(user.id);
    send({ op: 'user', id: botUser });
  } catch (error) {
    send({ op: 'failed', error: describe(error) });
  }
}

// What the program reads of each event; a voice server update stays here, since it holds the
// voice server's token.
function trim(kind, data) {
  switch (kind) {
    case 'CHANNEL_UPDATE':
      return { id: data.id, name: data.name ?? null };
    case 'GUILD_CREATE':
      return {
        id: data.id,
        name: data.name ?? '',
        unavailable: data.unavailable === true,
        channels: (data.channels ?? []).map((channel) => ({ id: channel.id, name: channel.name })),
        voice_states: (data.voice_states ?? []).map((state) => ({
          user_id: state.user_id,
          channel_id: state.channel_id ?? null,
        })),
      };
    case 'GUILD_DELETE':
      return { id: data.id };
    case 'VOICE_STATE_UPDATE':
      return {
        guild_id: data.guild_id ?? null,
        user_id: data.user_id,
        channel_id: data.channel_id ?? null,
      };
    default:
      return {};
  }
}

function dispatch(payload) {
  const kind = payload.t;
  const data = payload.d ?? {};
  if (kind === 'VOICE_SERVER_UPDATE') {
    adapters.get(data.guild_id)?.onVoiceServerUpdate(data);
    return;
  }
  if (kind === 'VOICE_STATE_UPDATE' && data.user_id === botUser && data.guild_id) {
    adapters.get(data.guild_id)?.onVoiceStateUpdate(data);
  }
  if (kind === 'GUILD_CREATE') {
    for (const state of data.voice_states ?? []) {
      if (state.user_id === botUser) {
        adapters.get(data.id)?.onVoiceStateUpdate({ ...state, guild_id: data.id });
      }
    }
  }
  if (forwarded.has(kind)) {send({ op: 'event', t: kind, d: trim(kind, data) });}
}

function openGateway(intents) {
  gateway = new WebSocketManager({
    token,
    intents,
    rest: restClient(),
    shardCount: 1,
    shardIds: [0],
  });
  gateway.on(WebSocketShardEvents.Dispatch, (payload) => dispatch(payload));
  gateway.on(WebSocketShardEvents.Error, (error) => {
    send({ op: 'gatewayError', text: describe(error) });
  });
  gateway.on(WebSocketShardEvents.Closed, (code) => {
    if (finalCloseCodes.has(code)) {send({ op: 'gatewayClosed', code });}
  });
  gateway.connect().catch((error) => {
    send({ op: 'gatewayError', text: describe(error) });
    send({ op: 'gatewayClosed', code: 0 });
  });
}

function adapterCreator(guildId) {
  return (methods) => {
    adapters.set(guildId, methods);
    return {
      sendPayload(payload) {
        if (!gateway) {return false;}
        gateway.send(0, payload).catch(() => {});
        return true;
      },
      destroy() {
        adapters.delete(guildId);
      },
    };
  };
}

function usesDave(call) {
  return Boolean(call.connection.state.networking?.state?.dave);
}

// Waits for the connection to be ready and its end-to-end group formed, when it has one; fails
// when the handshake is late, when the rejoins have run out or when the connection is destroyed.
// The limits of each attempt bound the wait.
function ready(call) {
  const connection = call.connection;
  return new Promise((resolve, reject) => {
    const finish = (error) => {
      connection.off('stateChange', check);
      connection.off('transitioned', check);
      if (call.abandon === abandon) {call.abandon = null;}
      if (error) {
        reject(error);
      } else {
        resolve();
      }
    };
    const abandon = (error) => finish(error);
    function check() {
      const status = connection.state.status;
      if (status === VoiceConnectionStatus.Destroyed) {
        finish(new Error('the voice connection was destroyed'));
      } else if (
        status === VoiceConnectionStatus.Ready &&
        !call.moving &&
        (call.transitioned || !usesDave(call))
      ) {
        finish();
      }
    }
    // A move may begin while an earlier join still waits: the latest one is the one to fail.
    call.abandon = abandon;
    connection.on('stateChange', check);
    connection.on('transitioned', check);
    check();
  });
}

// Until the group exists, packets arrive without their end-to-end layer removed: none pass.
function watchConnection(guildId, call) {
  const connection = call.connection;
  throttleRejoins(guildId, call);
  connection.on('transitioned', () => {
    call.transitioned = true;
    if (connection.state.status === VoiceConnectionStatus.Ready) {clearLimit(call);}
  });
  connection.on('stateChange', (before, after) => {
    const isReady = after.status === VoiceConnectionStatus.Ready;
    if (isReady !== (before.status === VoiceConnectionStatus.Ready) && !call.leaving) {
      send({ op: 'connection', guild: guildId, ready: isReady });
    }
    if (!isReady) {call.moving = false;}
    if (after.networking && after.networking !== before.networking) {
      requireEncryption(after.networking);
    }
    if (after.status !== before.status || after.networking !== before.networking) {
      limitAttempt(guildId, call, after.status);
    }
    if (isReady) {
      call.rejoins = 0;
      watchUdp(call);
    }
    if (isReady && before.status !== VoiceConnectionStatus.Ready) {
      // Up after all: a rejoin that waits would only take it down again.
      clearTimeout(call.retryTimer);
      call.retryTimer = null;
    }
    if (after.status === VoiceConnectionStatus.Disconnected && !call.leaving) {
      call.transitioned = false;
      rejoinLater(guildId, call, () => askAgain(guildId, call), 'disconnected');
    }
  });
  connection.on('error', (error) => {
    send({ op: 'gatewayError', text: `voice: ${describe(error)}` });
  });
  connection.receiver.speaking.on('start', (userId) => {
    const entry = connection.receiver.ssrcMap.get(userId);
    if (entry) {send({ op: 'speakingUser', guild: guildId, user: userId, ssrc: entry.audioSSRC });}
    listen(guildId, call, userId);
  });
}

// The voice server offers its encryptions in its order of preference, and the library takes the
// first that it knows: only ours is left on offer.
function requireEncryption(networking) {
  const watch = (ws) => {
    if (!ws || ws.encryptionRequired) {return;}
    ws.encryptionRequired = true;
    ws.prependListener('packet', (packet) => {
      if (packet?.op === voiceReadyOp && Array.isArray(packet.d?.modes)) {
        packet.d.modes = packet.d.modes.filter((mode) => mode === voice.encryption);
      }
    });
  };
  watch(networking.state.ws);
  networking.on('stateChange', (before, after) => watch(after.ws));
}

// Each attempt has two limits: Discord's answer to the request to join, which names the voice
// server, and the connection to that server with its end-to-end group. A join fails when the
// answer is late; a late connection is asked for again, under the back-off.
function limitAttempt(guildId, call, status) {
  if (status === VoiceConnectionStatus.Signalling) {
    startLimit(guildId, call, 'handshake');
  } else if (status === VoiceConnectionStatus.Connecting) {
    startLimit(guildId, call, 'connection');
  } else if (status !== VoiceConnectionStatus.Ready || call.transitioned || !usesDave(call)) {
    clearLimit(call);
  }
}

function startLimit(guildId, call, phase) {
  clearLimit(call);
  const handshake = phase === 'handshake';
  call.limitTimer = setTimeout(
    () => {
      call.limitTimer = null;
      if (calls.get(guildId) !== call || call.leaving) {return;}
      const reason = handshake
        ? 'timed out waiting for Discord to name the voice server'
        : 'timed out connecting to the voice server';
      if (handshake && call.abandon) {
        call.abandon(new Error(reason));
        return;
      }
      rejoinLater(guildId, call, () => askAgain(guildId, call), reason);
    },
    handshake ? voice.handshakeMs : voice.connectMs,
  );
}

function clearLimit(call) {
  clearTimeout(call.limitTimer);
  call.limitTimer = null;
}

// Asks Discord again to be in the channel. A rejoin from signalling, or of a connection that is
// up, changes no state: the new handshake is timed from here.
function askAgain(guildId, call) {
  if (call.connection.rejoin()) {startLimit(guildId, call, 'handshake');}
}

// The receive stream gives bare packets; their sequence numbers come from the socket itself.
function watchUdp(call) {
  const udp = call.connection.state.networking?.state?.udp;
  if (!udp || udp === call.udp) {return;}
  call.udp = udp;
  // A datagram shorter than an RTP header throws inside the library's receiver: drop it first.
  const emit = udp.emit;
  udp.emit = function (event, packet, ...rest) {
    if (event === 'message' && (!Buffer.isBuffer(packet) || packet.length < 12)) {
      return false;
    }
    return emit.call(this, event, packet, ...rest);
  };
  udp.prependListener('message', (packet) => {
    if (packet.length >= 12) {call.sequences.set(packet.readUInt32BE(8), packet.readUInt16BE(2));}
  });
}

// One corrupt packet ends a receive stream: subscribe again when it closes.
function listen(guildId, call, userId) {
  if (call.streams.has(userId)) {return;}
  const stream = call.connection.receiver.subscribe(userId, {
    end: { behavior: EndBehaviorType.Manual },
  });
  call.streams.set(userId, stream);
  stream.on('data', (packet) => {
    if (!call.transitioned && usesDave(call)) {return;}
    const entry = call.connection.receiver.ssrcMap.get(userId);
    if (!entry) {return;}
    const ssrc = entry.audioSSRC;
    const sequence = call.sequences.get(ssrc) ?? ((call.fallback.get(ssrc) ?? 0) + 1) % 65536;
    call.fallback.set(ssrc, sequence);
    send({ op: 'audio', guild: guildId, ssrc, seq: sequence, data: packet.toString('base64') });
  });
  stream.on('error', () => {});
  stream.on('close', () => {
    call.streams.delete(userId);
    if (calls.get(guildId) === call && !call.leaving) {setTimeout(() => listen(guildId, call, userId), 20);}
  });
}

// After any close of the voice server but 4014 the library asks to join again at once, however
// often the server closes: 4017 drew a hundred requests a second. Each such rejoin waits here.
function throttleRejoins(guildId, call) {
  const connection = call.connection;
  const rejoinAtOnce = connection.onNetworkingClose;
  connection.onNetworkingClose = (code) => {
    if (code === 4014 || call.leaving) {
      rejoinAtOnce(code);
      return;
    }
    rejoinLater(guildId, call, () => rejoinAtOnce(code), `the voice server closed with ${code}`);
  };
}

// The back-off and the limit of the rejoins are ours. When they run out, a join that waits fails,
// and a call that was up is dropped for the program to join afresh.
function rejoinLater(guildId, call, rejoin, reason) {
  if (call.retryTimer) {return;}
  if (call.rejoins >= voice.retries) {
    if (call.abandon) {
      call.abandon(new Error(reason));
    } else if (calls.get(guildId) === call && !call.leaving) {
      leave(guildId);
      send({ op: 'callLost', guild: guildId });
    }
    return;
  }
  const base = Math.min(voice.retryLastMs, voice.retryFirstMs * 2 ** call.rejoins);
  const delay = base * (1 + (Math.random() * 2 - 1) * voice.retryJitter);
  call.rejoins += 1;
  call.retryTimer = setTimeout(() => {
    call.retryTimer = null;
    if (calls.get(guildId) === call && !call.leaving) {rejoin();}
  }, delay);
}

async function join(guildId, channelId) {
  try {
    if (!voice) {throw new Error('no voice settings');}
    let call = calls.get(guildId);
    if (call && call.connection.state.status !== VoiceConnectionStatus.Destroyed) {
      // A move keeps the connection, which passes through connecting again: until it has left
      // ready, its state is the old channel's.
      const wasReady = call.connection.state.status === VoiceConnectionStatus.Ready;
      call.moving = wasReady;
      call.transitioned = false;
      call.connection.rejoin({ channelId, selfDeaf: false, selfMute: false });
      if (wasReady) {startLimit(guildId, call, 'handshake');}
    } else {
      const connection = joinVoiceChannel({
        guildId,
        channelId,
        selfDeaf: false,
        selfMute: false,
        adapterCreator: adapterCreator(guildId),
      });
      call = {
        connection,
        streams: new Map(),
        sequences: new Map(),
        fallback: new Map(),
        transitioned: false,
        rejoins: 0,
        retryTimer: null,
        limitTimer: null,
        moving: false,
        abandon: null,
        leaving: false,
        udp: null,
      };
      calls.set(guildId, call);
      watchConnection(guildId, call);
      // A new connection starts in signalling without a change of state.
      limitAttempt(guildId, call, connection.state.status);
    }
    await ready(call);
    send({ op: 'joined', guild: guildId, channel: channelId });
  } catch (error) {
    send({
      op: 'joinFailed',
      guild: guildId,
      channel: channelId,
      error: `failed to join voice channel: ${describe(error)}`,
    });
  }
}

function leave(guildId) {
  const call = calls.get(guildId);
  if (!call) {return;}
  call.leaving = true;
  clearTimeout(call.retryTimer);
  clearLimit(call);
  calls.delete(guildId);
  try {
    call.connection.destroy();
  } catch {
    // Already gone.
  }
}

function announce(guildId) {
  const call = calls.get(guildId);
  if (!call) {return;}
  for (const [ssrc, entry] of call.connection.receiver.ssrcMap.map) {
    send({ op: 'speakingUser', guild: guildId, user: entry.userId, ssrc });
    listen(guildId, call, entry.userId);
  }
}

async function close(code, reason) {
  for (const guildId of [...calls.keys()]) {leave(guildId);}
  if (gateway) {
    const closing = gateway;
    gateway = null;
    await closing.destroy({ code, reason }).catch(() => {});
  }
}

function handle(message) {
  switch (message.op) {
    case 'token':
      token = String(message.token ?? '');
      api = String(message.api ?? '');
      rest = null;
      return;
    case 'lookup':
      return void lookup();
    case 'user':
      return void currentUser();
    case 'gateway':
      return openGateway(Number(message.intents));
    case 'voice':
      voice = {
        encryption: String(message.encryption),
        handshakeMs: Number(message.handshakeMs),
        connectMs: Number(message.connectMs),
        retryFirstMs: Number(message.retryFirstMs),
        retryLastMs: Number(message.retryLastMs),
        retryJitter: Number(message.retryJitter),
        retries: Number(message.retries),
      };
      return;
    case 'join':
      return void join(String(message.guild), String(message.channel));
    case 'leave':
      return leave(String(message.guild));
    case 'announce':
      return announce(String(message.guild));
    case 'opus': {
      // Before the group exists a packet would leave without its end-to-end layer.
      const call = calls.get(String(message.guild));
      if (call && (call.transitioned || !usesDave(call))) {
        call.connection.playOpusPacket(Buffer.from(String(message.data), 'base64'));
      }
      return;
    }
    case 'speaking': {
      const call = calls.get(String(message.guild));
      if (call) {call.connection.setSpeaking(message.on === true);}
      return;
    }
    case 'close':
      return void close(Number(message.code ?? 1000), String(message.reason ?? ''));
    default:
  }
}

// Two malformed inputs from the network throw out of the voice library. Survive them, and drop
// the voice connections, whose sockets may handle nothing more afterwards: the program joins
// again.
process.on('uncaughtException', (error) => {
  process.stderr.write(`discord transport: ${describe(error)}\n`);
  for (const guildId of [...calls.keys()]) {
    leave(guildId);
    send({ op: 'callLost', guild: guildId });
  }
});

const input = createInterface({ input: process.stdin });
input.on('line', (line) => {
  let message;
  try {
    message = JSON.parse(line);
  } catch {
    return;
  }
  if (message && typeof message === 'object') {handle(message);}
});
input.on('close', () => {
  void close(1000, 'closing connection').finally(() => process.exit(0));
});
