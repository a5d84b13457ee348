// Plays the transport process for the bot's session tests: a server "Server" with the voice
// channels "Channel" and "Other", and the application's owner, user 41, in "Channel". It writes
// what it is told, without the Opus data, to the file named by FAKE_LOG, and takes the owner's
// packets, base64 one a line, from the file named by FAKE_SPEECH.
import { appendFileSync, readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

const log = process.env.FAKE_LOG;
const speech = process.env.FAKE_SPEECH
  ? readFileSync(process.env.FAKE_SPEECH, 'utf8').split('\n').filter(Boolean)
  : [];
let token = '';
let joins = 0;

function send(message) {
  process.stdout.write(`${JSON.stringify(message)}\n`);
}
function note(message) {
  if (log) {appendFileSync(log, `${JSON.stringify({ ...message, at: Date.now() })}\n`);}
}
function event(t, d) {
  send({ op: 'event', t, d });
}

function speak(guild) {
  let seq = 100;
  speech.forEach((data, index) => {
    setTimeout(() => send({ op: 'audio', guild, ssrc: 7, seq: seq++, data }), index * 20);
  });
}

note({ op: 'started', pid: process.pid });
createInterface({ input: process.stdin })
  .on('line', (line) => {
    const message = JSON.parse(line);
    note(message.op === 'opus' ? { op: 'opus' } : message.op === 'token' ? { op: 'token' } : message);
    switch (message.op) {
      case 'token':
        token = message.token;
        break;
      case 'lookup':
        if (token === 'refused') {send({ op: 'failed', error: '401: Unauthorized' });}
        else {send({ op: 'application', id: '10', name: 'Pit Wall', owner: '41', teamOwner: '' });}
        break;
      case 'user':
        send({ op: 'user', id: '99' });
        break;
      case 'gateway':
        event('READY', {});
        event('GUILD_CREATE', {
          id: '1',
          name: 'Server',
          unavailable: false,
          channels: [
            { id: '100', name: 'Channel' },
            { id: '101', name: 'Other' },
          ],
          voice_states: [{ user_id: '41', channel_id: '100' }],
        });
        break;
      case 'join':
        joins += 1;
        send({ op: 'joined', guild: message.guild, channel: message.channel });
        break;
      case 'announce':
        send({ op: 'speakingUser', guild: message.guild, user: '41', ssrc: 7 });
        send({ op: 'speakingUser', guild: message.guild, user: '55', ssrc: 8 });
        if (token === 'move' && joins === 1) {
          // A raw event with the words that once ended the session stays a mere error.
          send({
            op: 'gatewayError',
            text: 'gateway event could not be deserialized: 4004 authentication',
          });
          event('VOICE_STATE_UPDATE', { guild_id: '1', user_id: '55', channel_id: null });
          event('VOICE_STATE_UPDATE', { guild_id: '1', user_id: '41', channel_id: '101' });
        } else if (token === 'lost' && joins === 1) {
          send({ op: 'callLost', guild: message.guild });
        } else if (token === 'move' || token === 'lost') {
          speak(message.guild);
        } else if (token === 'refused-later') {
          send({ op: 'gatewayClosed', code: 4004 });
        } else if (token === 'dropped') {
          send({ op: 'connection', guild: message.guild, ready: false });
        }
        break;
      default:
    }
  })
  .on('close', () => process.exit(0));
