#!/usr/bin/env python3
"""A stand-in for the game server in end-to-end checks: every room it is asked about is ready,
and the room WebSocket ("/ws/<code>") is carried to one room server on this machine.
Usage: fake_game_server.py <port> <room server port>"""
import asyncio
import json
import sys


async def pipe(reader, writer):
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.IncompleteReadError):
        pass
    finally:
        writer.close()


async def handle(reader, writer, room_port):
    try:
        head = await reader.readuntil(b"\r\n\r\n")
    except (asyncio.IncompleteReadError, asyncio.LimitOverrunError):
        writer.close()
        return
    parts = head.split(b"\r\n", 1)[0].decode("latin-1").split(" ")
    path = parts[1] if len(parts) > 1 else "/"
    if path.startswith("/ws/"):
        room_reader, room_writer = await asyncio.open_connection("127.0.0.1", room_port)
        room_writer.write(head)
        await room_writer.drain()
        await asyncio.gather(pipe(reader, room_writer), pipe(room_reader, writer))
        return
    if path.startswith("/api/rooms/"):
        status, body = "200 OK", json.dumps({"ready": True})
    else:
        status, body = "404 Not Found", json.dumps({"error": "no such path"})
    data = body.encode()
    writer.write(("HTTP/1.1 %s\r\nContent-Type: application/json\r\nContent-Length: %d\r\n"
                  "Connection: close\r\n\r\n" % (status, len(data))).encode() + data)
    await writer.drain()
    writer.close()


async def main():
    port, room_port = int(sys.argv[1]), int(sys.argv[2])
    server = await asyncio.start_server(lambda r, w: handle(r, w, room_port), "127.0.0.1", port)
    print("fake game server on", port, flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
