import { request, type IncomingMessage } from "node:http";
import { expect, test } from "../fixtures";

const UPGRADE = {
  Connection: "Upgrade",
  Upgrade: "websocket",
  "Sec-WebSocket-Version": "13",
  "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==",
};

/** The status of one request to the bridge, sent with exactly these headers. */
function statusOf(port: number, headers: Record<string, string>): Promise<number> {
  return new Promise((resolve, reject) => {
    const asked = request({ host: "127.0.0.1", port, path: "/", headers });
    const settle = (response: IncomingMessage) => {
      resolve(response.statusCode ?? 0);
      asked.destroy();
    };
    asked.on("response", settle).on("upgrade", settle).on("error", reject).end();
  });
}

// Any web page can aim a request at 127.0.0.1, and any host name can be made to resolve to it.
test("the development bridge answers only pages of this machine", async ({ bridge }) => {
  const port = await bridge.port();
  const here = `127.0.0.1:${port}`;
  const cases: [Record<string, string>, number][] = [
    [{ Host: here }, 200],
    [{ Host: `localhost:${port}`, Origin: `http://${here}` }, 200],
    [{ Host: `${here}.evil.test` }, 403],
    [{ Host: "evil.test" }, 403],
    [{ Host: here, Origin: "http://evil.test" }, 403],
    [{ Host: here, ...UPGRADE }, 101],
    [{ Host: here, Origin: `http://${here}`, ...UPGRADE }, 101],
    [{ Host: here, Origin: "http://127.0.0.1.evil.test", ...UPGRADE }, 403],
    [{ Host: "evil.test", ...UPGRADE }, 403],
  ];
  for (const [headers, status] of cases) {
    expect(await statusOf(port, headers), JSON.stringify(headers)).toBe(status);
  }
});

/** The bridge's first answer to a text that the page's bridge would never send. */
interface Reply {
  id: unknown;
  ok: boolean;
  error?: string;
}

function answerTo({ port, text }: { port: number; text: string }): Promise<Reply> {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`ws://127.0.0.1:${port}`);
    socket.onopen = () => socket.send(text);
    socket.onclose = () => reject(new Error("the bridge hung up"));
    socket.onmessage = ({ data }) => {
      const reply = JSON.parse(data);
      if (reply.t === "reply") {
        socket.close();
        resolve(reply);
      }
    };
  });
}

// With no id to be read, the answer carries none; but it comes, so that nothing waits for good.
test("a request that is not JSON is answered at once as an error", async ({
  corvane,
  page,
  bridge,
}) => {
  const port = await bridge.port();
  await corvane.load();
  const seek = (ms: string) =>
    `{"id":7,"method":"engine_command","params":{"cmd":{"type":"replaySeek","ms":${ms}}}}`;
  for (const text of ["hello", seek("NaN"), seek("1e999")]) {
    const reply = await page.evaluate(answerTo, { port, text });
    expect([reply.id, reply.ok], text).toEqual([null, false]);
    expect(reply.error, text).toMatch(/^the request is not JSON: /);
  }
});
