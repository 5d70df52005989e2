#!/usr/bin/perl
# Packs files into a zip that depends on nothing but their names, modes and
# contents: the files in the order given, each with the one modification
# time given (and no access or change time, owner or group), and a file's
# Unix mode only as executable or not; its DOS times are in UTC, whatever
# the caller's time zone.
#   zip.pl OUT.zip DIR EPOCH FILE...
# Each FILE is a path relative to DIR, as the zip names it.
use strict;
use warnings;
use IO::Compress::Zip qw(:zip_method $ZipError);
use POSIX qw(tzset);

$ENV{TZ} = 'UTC';
tzset();

my ($out, $dir, $epoch, @files) = @ARGV;
die "usage: zip.pl OUT.zip DIR EPOCH FILE...\n" unless @files;
my $zip;
for my $name (@files) {
    my $path = "$dir/$name";
    open(my $in, '<:raw', $path) or die "$path: $!\n";
    my $data = do { local $/; <$in> };
    close($in);
    my $mode = -x $path ? 0100755 : 0100644;
    my %entry = (Name => $name, Time => $epoch, exTime => [undef, $epoch, undef],
        ExtAttr => $mode << 16, Method => ZIP_CM_DEFLATE, -Level => 9);
    if ($zip) {
        $zip->newStream(%entry) or die "$out: $ZipError\n";
    } else {
        $zip = IO::Compress::Zip->new($out, %entry, Stream => 0) or die "$out: $ZipError\n";
    }
    $zip->print($data);
}
$zip->close() or die "$out: $ZipError\n";
