# The stitch-length regulation written again from its formulas, for the tests: reads a scenario
# (one command a line) on standard input and prints what the machine must send, one line each:
#   "move <window> <rotations> <speed>"   a main-shaft move ("-" for the continuous run)
#   "tooFast"                             the fabric moved faster than the shaft may run
#   "moved <0|1>"                         the result of a telegram
# Every operation is rounded to single precision, as the machine computes in floats.
# Commands: "config k=v ...", "limits min max", "resolution rx ry", "length um", "shot 0|1",
# "reset", "phase p", "t dx dy".
import math
import struct
import sys


def f(x):
    return struct.unpack('f', struct.pack('f', x))[0]


class Regulator:
    def __init__(self):
        self.c = {}
        self.lmin, self.lmax = 1, 2**32 - 1
        self.rx = self.ry = 0.0
        self.length = None
        self.enabled_shot = False
        self.active_shot = False
        self.running = False
        self.last_result = False
        self.filter_length = 16
        self.ring = [0.0] * 20
        self.index = 0
        self.standstill = 0
        self.boost = 0.0
        self.boost_offset = 0.0
        self.boost_step = 0.0
        self.filtered = 0.0
        self.sum_x = self.sum_y = 0.0
        self.needle_down = False
        self.phase = 0
        self.countdown = 0
        self.last_rotation = 0

    def move(self, window, rotations, speed):
        print('move %s %d %d' % (window or '-', rotations, speed))

    def clamp(self, um):
        return min(max(um, self.lmin), self.lmax)

    def apply(self, um):
        t, l = f(self.c['T']), f(um)
        self.max_travel = f(f(f(f(f(self.c['max']) * t) * l) * 3.0) / 6000000.0)
        self.cont = f(f(f(f(self.c['cont']) * t) * l) / 6000000.0)
        self.shot = f(f(f(f(self.c['shotspeed']) * t) * l) / 6000000.0)
        self.length_sq = f(f(l * l) / 1000000.0)
        self.length = um

    def set_length(self, um):
        um = self.clamp(um)
        if self.length != um:
            self.apply(um)

    def reset(self):
        self.ring = [0.0] * 20
        self.active_shot = self.enabled_shot
        self.index = 0
        self.sum_x = self.sum_y = self.travel_sq = 0.0
        self.boost = 0.0
        self.standstill = 0
        self.apply(self.clamp(self.length if self.length is not None else self.lmin))
        self.boost_step = f(f(self.c['dyn']) * f(self.c['base']))
        self.rx2, self.ry2 = f(self.rx * self.rx), f(self.ry * self.ry)
        self.needle_down = False
        self.last_rotation = 0
        self.last_result = False
        self.running = False

    def set_shot(self, on):
        if on:
            if not self.enabled_shot and not self.last_result and self.running:
                self.move('USC_NeedleStopTop', 1, 100)
            self.enabled_shot = True
            self.filter_length = self.c['len2']
            self.needle_down = False
            self.boost_offset = f(f(self.c['mode2']) * f(self.c['base']))
        else:
            if self.enabled_shot and not self.last_result and self.running:
                self.move('', 0, self.c['min'])
            self.enabled_shot = False
            self.filter_length = self.c['len1']
            self.boost_offset = f(f(self.c['mode1']) * f(self.c['base']))

    def filter(self, dx, dy):
        self.index += 1
        if self.index > self.filter_length - 1:
            self.index = 0
        d = f(math.sqrt(f(f(f(dx * dx) * self.rx2) + f(f(dy * dy) * self.ry2))))
        d = min(d, self.max_travel)
        raw = d
        if d == 0 and self.standstill < self.c['len2']:
            self.standstill += 1
            if self.standstill >= self.c['detect']:
                b = f(f(f(f(self.standstill) * f(0.7)) * self.boost_step) + self.boost_offset)
                l = f(self.length)
                self.boost = f(f(l * b) / 3000.0) if l < 2000 else f(f(b * 2.0) / 3.0)
        if d > f(0.1):
            self.standstill = 0
        if d > 0:
            d = f(d + self.boost)
            red = f(self.c['reduction'])
            self.boost = f(self.boost - red) if self.boost > red else 0.0
        self.ring[self.index] = raw
        total = 0.0
        for i in range(self.filter_length):
            total = f(total + self.ring[i])
        return f(f(f(total - raw) + d) / f(self.filter_length))

    def run_main_drive(self, speed):
        high, low = self.c['max'], self.c['min']
        rot = low
        if speed >= f(f(high) + 1.0):
            if self.countdown <= 0:
                print('tooFast')
                self.countdown = 10
            else:
                self.countdown -= 1
            rot = high
        else:
            self.countdown = 0
            if speed >= f(low):
                rot = min(int(speed), high)
        last, hyst = self.last_rotation, self.c['hyst']
        if rot >= last + hyst or last < hyst or rot <= last - hyst:
            self.move('', 1 if self.c['decel'] else 0, rot)
            self.last_rotation = rot

    def telegram(self, dx, dy):
        moved = False
        l, t = f(self.length), f(self.c['T'])
        if self.active_shot and self.enabled_shot:
            self.sum_x = f(self.sum_x + dx)
            self.sum_y = f(self.sum_y + dy)
            self.travel_sq = f(f(f(self.sum_x * self.sum_x) * self.rx2) +
                               f(f(self.sum_y * self.sum_y) * self.ry2))
            if self.phase == 1:
                self.filtered = self.filter(dx, dy)
            due = f(f(f(f(self.c['quad']) * self.filtered) * self.filtered) + self.travel_sq)
            if due >= self.length_sq:
                self.sum_x = self.sum_y = 0.0
                if self.filtered >= self.cont:
                    self.run_main_drive(f(f(6000000.0 * self.filtered) / f(l * t)))
                    self.active_shot = False
                else:
                    self.move('ASL_OneShot', 1, 400)
                moved = True
            self.needle_down = False
        elif self.phase == 1:
            self.filtered = self.filter(dx, dy)
            speed = f(f(6000000.0 * self.filtered) / f(l * t))
            self.run_main_drive(speed)
            moved = (self.enabled_shot or self.filtered > f(self.c['ssu']) or
                     speed >= f(f(self.c['min']) + f(self.c['hyst'])))
            self.sum_x = f(self.sum_x + dx)
            self.sum_y = f(self.sum_y + dy)
            self.needle_down = False
        elif self.phase == 2 and not self.needle_down:
            self.sum_x = self.sum_y = 0.0
            self.needle_down = True
            if self.filtered <= self.shot and self.enabled_shot:
                self.active_shot = True
                self.move('USC_NeedleStopTop', 0, 100)
        self.last_result = moved
        print('moved %d' % (1 if moved else 0))


r = Regulator()
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    command, args = words[0], words[1:]
    if command == 'config':
        for pair in args:
            key, value = pair.split('=')
            r.c[key] = float(value) if '.' in value else int(value)
    elif command == 'limits':
        r.lmin, r.lmax = int(args[0]), int(args[1])
    elif command == 'resolution':
        r.rx, r.ry = f(float(args[0])), f(float(args[1]))
    elif command == 'length':
        r.set_length(int(args[0]))
    elif command == 'shot':
        r.set_shot(args[0] == '1')
    elif command == 'reset':
        r.reset()
    elif command == 'phase':
        r.phase = int(args[0])
    elif command == 't':
        r.telegram(int(args[0]), int(args[1]))
