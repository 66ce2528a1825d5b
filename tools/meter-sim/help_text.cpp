#include "options.h"

namespace meter_sim {

std::string HelpText() {
    return R"(Usage: meter-sim [OPTION]...
A digital multimeter on a pseudo-terminal, or an SCPI meter on the LAN. The first
line printed is the port name to type into the recorder's settings (such as
"pts/4"), or with --listen the TCP port number. The wave's values are millivolts
in every protocol (see --protocol). Stop with Ctrl+C.

  --protocol NAME          What the meter speaks (default standard):
                             standard  every query is answered with a 14-character
                                       reply: 2 leading characters, the 7-character
                                       reading, 4 trailing characters and a CR, for
                                       example "DC 012.34 mV " and CR. The reading
                                       is a sign column (blank or "-") and six
                                       characters of zero-padded digits with the
                                       chosen decimals; a value too large for them
                                       (or an overload) shows as all nines.
                             scpi      every line ending in LF or CR LF that holds
                                       a "?" (MEAS:VOLT:DC?, READ?, ...) is
                                       answered with the reading in volts, in the
                                       C locale's NR3 form and an LF:
                                       "+1.23400000E-02" for 12.34 mV; an overload
                                       is "+9.9E37". *IDN? is answered with
                                       "METER-SIM,SIMULATED DMM,0,1.0". A line
                                       without "?" is a set-up line: taken in
                                       silently. 9600 bit/s.
                             fs9721    a Fortune FS9721 meter: a 14-byte frame of
                                       LCD segment bits every 250 ms, unasked;
                                       2400 bit/s 8N1.
                             fs9922    a Fortune FS9922-DMM4 meter: a 14-byte
                                       frame of ASCII digits and flags every
                                       333 ms, unasked; 2400 bit/s 8N1.
                             es51922   a Cyrustek ES51922 meter: a 14-character
                                       frame of 7-bit codes every 500 ms, unasked;
                                       19200 bit/s 7O1 (a pseudo-terminal has no
                                       parity: the bytes are the 7 data bits).
                           The handheld meters read DC volts in autorange:
                           the finest of their ranges that holds the value
                           (fs9721 4000 counts from 400.0 mV, fs9922 6000
                           counts from 600.0 mV, es51922 22000 counts from
                           220.00 mV), and OL beyond the last range.
  --listen PORT            Serve SCPI over TCP on 127.0.0.1:PORT instead of a
                           pseudo-terminal (0: any free port, printed first).
                           One client at a time; when it closes, the next.
                           No pacing unless --baud is given.
  --terminator none|cr|lf  What ends a standard query. "none" (the default)
                           makes every received byte a query; "cr" and "lf"
                           wait for a carriage return or a line feed.
  --baud N                 Bit rate of the replies, 10 bits per character
                           (default 1200, or the protocol's own as above). 0
                           sends without any pacing.
  --delay MS               Milliseconds to wait after a query before the reply
                           starts (default 0).
  --wave SHAPE             The values read, one per reply or frame, in mV
                           (default constant:12.34):
                             constant:V
                             ramp:FROM:TO:STEP        from FROM by STEP up to TO,
                                                      then again from FROM
                             sine:AMPLITUDE:PERIOD:OFFSET   PERIOD in replies
                             list:V1,V2,...           the values in turn
  --decimals D             Digits after the decimal point of a standard reply
                           (default 2). Kept between 0 and 4 so that the
                           reading fits.
  --lead TEXT              The 2 leading characters (default "DC").
  --trail TEXT             The 4 trailing characters (default " mV ").
  --fault KIND             How the meter misbehaves, in every protocol (default
                           none):
                             silent    no reply; a streaming meter falls silent
                             partial   only the first 7 characters of the reply
                                       (a cut frame)
                             garbage   as many bytes as the reply, no number at all
                             nul       NUL bytes in columns 6 and 12
                             flood     replies back to back, as fast as the bit
                                       rate allows, without waiting for queries
                                       or the frame time
                             noise     5 garbage bytes before the reply (garbage
                                       between frames)
                             split     the reply in two halves, 100 ms apart
                                       (a frame split across reads)
                             double    this reply and the next back to back, in
                                       one write
                             overload  an overload instead of the reading
  --fault-every K          Only every K-th reply is faulty (default 1: all).
  --vanish-after N         After N replies the meter answers no more, and one
                           second after the last reply the line goes away: the
                           simulator closes the port and ends (default 0: never).
  --return-after MS        With --listen and --vanish-after: the server closes
                           its socket instead of ending, listens again on the
                           same port MS milliseconds later and gives another N
                           replies, over and over.
  --link PATH              Also make PATH a symbolic link to the port, removed
                           again when the simulator ends.
  --count-log FILE         Append a line "query N" to FILE for every query, and
                           "setup TEXT" for every SCPI set-up line.
  --help                   Show this text and end.
)";
}

}  // namespace meter_sim
