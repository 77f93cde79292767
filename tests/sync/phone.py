#!/usr/bin/python3
"""A second CalDAV client that plays the user's phone in the sync tests: it adds, renames, moves
and deletes events and to-dos on one calendar collection and lists what the collection holds,
through python3-caldav, which shares no code with the diary's own client.

    phone.py [--url URL] [--user NAME] [--password PW] COMMAND ...

URL is the calendar collection's (make-calendar: the server's); they may come from the
environment instead (PHONE_URL, PHONE_USER, PHONE_PASSWORD), which keeps the password out of
the process list. Every command prints JSON on stdout; a failure prints one line on stderr and
exits 1 (2 for wrong usage).

    list                                   [{href, etag, uid, component, summary, start, end, due}]
    add --summary S --start WHEN [--minutes N | --days N] [--todo] [--due DAY] [--uid U]
                                           {href, uid}; WHEN is YYYY-MM-DD (all day) or
                                           YYYY-MM-DDTHH:MM (floating; a trailing Z for UTC)
    rename UID SUMMARY                     {href, uid}: SUMMARY replaced, SEQUENCE raised
    move UID WHEN                          {href, uid}: DTSTART (and DTEND, DUE) shifted so that
                                           it starts at WHEN
    delete UID                             {href, uid}
    put NAME FILE                          {href}: FILE's calendar object stored as NAME
    make-calendar ID NAME                  {url}: a calendar collection ID, shown as NAME, in the
                                           user's calendar home
"""

import argparse
import datetime
import json
import os
import sys
import uuid

import caldav
import icalendar


class PhoneError(Exception):
    pass


def parse_when(text):
    """A date (all day), a floating local time or a UTC time ("Z")."""
    try:
        if "T" not in text:
            return datetime.date.fromisoformat(text)
        utc = text.endswith("Z")
        moment = datetime.datetime.fromisoformat(text.rstrip("Z"))
        return moment.replace(tzinfo=datetime.timezone.utc) if utc else moment
    except ValueError:
        raise PhoneError(f'"{text}" is no date (YYYY-MM-DD) or time (YYYY-MM-DDTHH:MM)')


def component_of(calendar_object):
    """The one VEVENT or VTODO of a stored calendar object."""
    for part in calendar_object.icalendar_instance.subcomponents:
        if part.name in ("VEVENT", "VTODO") and "RECURRENCE-ID" not in part:
            return part
    raise PhoneError(f"{calendar_object.url}: holds no event or to-do")


def value_text(part, name):
    if name not in part:
        return None
    return part[name].to_ical().decode()


def stored_objects(calendar):
    """Every calendar object of the collection, loaded, with its ETag."""
    objects = []
    for item in calendar.objects_by_sync_token(load_objects=True):
        if item.data is None:  # deleted between the listing and the load
            continue
        objects.append(item)
    return objects


def etag_of(item):
    etag = item.props.get("{DAV:}getetag")
    return etag if isinstance(etag, str) else None


def find(calendar, uid):
    for item in stored_objects(calendar):
        if str(component_of(item).get("UID")) == uid:
            return item
    raise PhoneError(f'the calendar holds no item with UID "{uid}"')


def touch(part):
    """Marks a component as changed, as a calendar program does when it saves an edit."""
    sequence = int(part.get("SEQUENCE", 0)) + 1
    for name in ("SEQUENCE", "DTSTAMP", "LAST-MODIFIED"):
        part.pop(name, None)
    part.add("SEQUENCE", sequence)
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    part.add("DTSTAMP", now)
    part.add("LAST-MODIFIED", now)


def save(item):
    item.data = item.icalendar_instance.to_ical()
    item.save(increase_seqno=False)
    return {"href": str(item.url), "uid": str(component_of(item).get("UID"))}


def command_list(calendar, args):
    items = []
    for item in stored_objects(calendar):
        part = component_of(item)
        items.append({
            "href": str(item.url),
            "etag": etag_of(item),
            "uid": str(part.get("UID")),
            "component": part.name,
            "summary": str(part.get("SUMMARY", "")),
            "start": value_text(part, "DTSTART"),
            "end": value_text(part, "DTEND"),
            "due": value_text(part, "DUE"),
        })
    items.sort(key=lambda i: (i["start"] or "", i["summary"], i["uid"]))
    return items


def command_add(calendar, args):
    uid = args.uid or str(uuid.uuid4())
    start = parse_when(args.start)
    vcalendar = icalendar.Calendar()
    vcalendar.add("PRODID", "-//Tessaryn tests//phone//EN")
    vcalendar.add("VERSION", "2.0")
    part = icalendar.Todo() if args.todo else icalendar.Event()
    part.add("UID", uid)
    part.add("DTSTAMP", datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0))
    part.add("SUMMARY", args.summary)
    part.add("DTSTART", start)
    if args.todo:
        if args.due:
            part.add("DUE", parse_when(args.due))
    elif isinstance(start, datetime.datetime):
        part.add("DTEND", start + datetime.timedelta(minutes=args.minutes or 60))
    else:
        part.add("DTEND", start + datetime.timedelta(days=args.days or 1))
    vcalendar.add_component(part)
    text = vcalendar.to_ical().decode()
    saved = calendar.save_todo(text) if args.todo else calendar.save_event(text)
    return {"href": str(saved.url), "uid": uid}


def command_rename(calendar, args):
    item = find(calendar, args.uid)
    part = component_of(item)
    part.pop("SUMMARY", None)
    part.add("SUMMARY", args.summary)
    touch(part)
    return save(item)


def command_move(calendar, args):
    item = find(calendar, args.uid)
    part = component_of(item)
    if "DTSTART" not in part:
        raise PhoneError(f'"{args.uid}" has no start to move')
    old = part["DTSTART"].dt
    new = parse_when(args.when)
    if isinstance(old, datetime.datetime) != isinstance(new, datetime.datetime):
        raise PhoneError("an all-day item moves to a date, a timed one to a time")
    if isinstance(old, datetime.datetime) and (old.tzinfo is None) != (new.tzinfo is None):
        new = new.replace(tzinfo=old.tzinfo)
    shift = new - old
    for name in ("DTSTART", "DTEND", "DUE"):
        if name in part:
            moved = part[name].dt + shift
            part.pop(name)
            part.add(name, moved)
    touch(part)
    return save(item)


def command_delete(calendar, args):
    item = find(calendar, args.uid)
    href = str(item.url)
    item.delete()
    return {"href": href, "uid": args.uid}


def command_put(calendar, args):
    with open(args.file, encoding="utf-8") as source:
        text = source.read()
    href = calendar.url.join(args.name)
    answer = calendar.client.put(href, text, {"Content-Type": 'text/calendar; charset="utf-8"'})
    if answer.status not in (201, 204):
        raise PhoneError(f"PUT {href}: {answer.status} {answer.reason}")
    return {"href": str(href)}


def command_make_calendar(client, args):
    made = client.principal().make_calendar(name=args.name, cal_id=args.id)
    return {"url": str(made.url)}


def arguments():
    parser = argparse.ArgumentParser(description="A CalDAV client that plays the phone in the sync tests.")
    parser.add_argument("--url", default=os.environ.get("PHONE_URL"))
    parser.add_argument("--user", default=os.environ.get("PHONE_USER"))
    parser.add_argument("--password", default=os.environ.get("PHONE_PASSWORD"))
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("list")
    add = commands.add_parser("add")
    add.add_argument("--summary", required=True)
    add.add_argument("--start", required=True)
    add.add_argument("--minutes", type=int)
    add.add_argument("--days", type=int)
    add.add_argument("--todo", action="store_true")
    add.add_argument("--due")
    add.add_argument("--uid")
    rename = commands.add_parser("rename")
    rename.add_argument("uid")
    rename.add_argument("summary")
    move = commands.add_parser("move")
    move.add_argument("uid")
    move.add_argument("when")
    delete = commands.add_parser("delete")
    delete.add_argument("uid")
    put = commands.add_parser("put")
    put.add_argument("name")
    put.add_argument("file")
    make = commands.add_parser("make-calendar")
    make.add_argument("id")
    make.add_argument("name")
    args = parser.parse_args()
    if not args.url:
        parser.error("no URL: give --url or set PHONE_URL")
    return args


def main():
    args = arguments()
    client = caldav.DAVClient(url=args.url, username=args.user, password=args.password)
    try:
        if args.command == "make-calendar":
            result = command_make_calendar(client, args)
        else:
            calendar = caldav.Calendar(client=client, url=args.url)
            result = globals()["command_" + args.command](calendar, args)
    except (PhoneError, caldav.lib.error.DAVError, OSError) as error:
        print(f"phone.py: {args.command}: {error}".rstrip(), file=sys.stderr)
        return 1
    json.dump(result, sys.stdout, indent=1)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
