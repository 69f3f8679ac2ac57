#!/usr/bin/env python3
# An RC6-32/20 written from the published algorithm, independent of the C++ code, with the text-key
# folding of the stored password forms. It prints the constants pasted into RC6Test.cpp and
# CommonUnitTest.cpp. Run: python3 tests/shared/rc6_reference.py
M = 0xFFFFFFFF


def rol(x, n):
    n &= 31
    return ((x << n) | (x >> (32 - n))) & M if n else x


def words(b):
    return [int.from_bytes(b[i:i + 4], 'little') for i in range(0, len(b), 4)]


def schedule(L):
    L = list(L)
    c, t = len(L), 44
    S = [0xB7E15163]
    for i in range(1, t):
        S.append((S[-1] + 0x9E3779B9) & M)
    A = B = i = j = 0
    for _ in range(3 * max(c, t)):
        A = S[i] = rol((S[i] + A + B) & M, 3)
        B = L[j] = rol((L[j] + A + B) & M, (A + B) & 31)
        i, j = (i + 1) % t, (j + 1) % c
    return S


def published_key(key):
    """The published byte-to-word key loading (c = key length / 4)."""
    return schedule(words(key + b'\0' * (-len(key) % 4)))


def folded_key(key):
    """The text key repeated to a multiple of 64 bytes and folded into 16 words."""
    k = bytes(key[i % len(key)] for i in range(-(-len(key) // 64) * 64))
    L = [0] * 16
    for m, w in enumerate(words(k)):
        L[m % 16] = rol(L[m % 16], w & 31) ^ w
    return schedule(L)


def encrypt(S, block):
    A, B, C, D = words(block)
    B, D = (B + S[0]) & M, (D + S[1]) & M
    for i in range(1, 21):
        t = rol((B * (2 * B + 1)) & M, 5)
        u = rol((D * (2 * D + 1)) & M, 5)
        A = (rol(A ^ t, u) + S[2 * i]) & M
        C = (rol(C ^ u, t) + S[2 * i + 1]) & M
        A, B, C, D = B, C, D, A
    A, C = (A + S[42]) & M, (C + S[43]) & M
    return b''.join(x.to_bytes(4, 'little') for x in (A, B, C, D))


def ecb(S, data):
    return b''.join(encrypt(S, data[i:i + 16]) for i in range(0, len(data) - len(data) % 16, 16))


def pad(b):
    return b + b' ' * (16 - len(b) % 16)


h = bytes.fromhex
# The published test vectors check this reference itself.
for k, p, c in [
        ('00' * 16, '00' * 16, '8fc3a53656b1f778c129df4e9848a41e'),
        ('0123456789abcdef0112233445566778', '02132435465768798a9bacbdcedfe0f1', '524e192f4715c6231f51f6367ea43f18'),
        ('00' * 24, '00' * 16, '6cd61bcb190b30384e8a3f168690ae82'),
        ('0123456789abcdef0112233445566778899aabbccddeeff0', '02132435465768798a9bacbdcedfe0f1', '688329d019e505041e52e92af95291d4'),
        ('00' * 32, '00' * 16, '8f5fbd0510d15fa893fa3fda6e857ec2'),
        ('0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe', '02132435465768798a9bacbdcedfe0f1', 'c8241816f0d7e48920ad16a1674e5d48')]:
    assert encrypt(published_key(h(k)), h(p)).hex() == c

print('# 64-byte keys: the folding gives the key words themselves')
for key in (bytes(range(64)), bytes((i * 37 + 11) & 255 for i in range(64))):
    assert folded_key(key) == published_key(key)
    for pt in ('00' * 16, '02132435465768798a9bacbdcedfe0f1', 'ffeeddccbbaa99887766554433221100'):
        print(key.hex(), pt, encrypt(published_key(key), h(pt)).hex())

print('# text keys of other lengths')
for key in (b'secret', bytes(range(100)), bytes(range(128))):
    print(key.hex(), '00' * 16, encrypt(folded_key(key), b'\0' * 16).hex())


def digit_string(text, key=b''):
    t = text.strip(bytes(range(33)))
    if not t:
        return ''
    return ''.join('%03d' % b for b in ecb(folded_key(key or t), pad(t)))


def safe_bytes(text):
    data, key = (pad(text), text) if text else (b' ' * 16, b' ' * 16)
    return ecb(folded_key(key), data)


print('# digit strings')
for text, key in ((b' secret ', b''), (b'Password1', b'key'), (b'abcdefghijklmnop', b''),
                  ('Пароль'.encode('cp1251'), b'')):
    print(text, key, digit_string(text, key))
print('# safe strings, enciphered bytes before the replacement')
for text in (b'abc', b'', b' x '):
    print(text, list(safe_bytes(text)))
