"""The yardstick of scan_vs_python.py: a plain Python script that does what a
scan of one Greenhouse board does, with the standard library only (urllib,
json, html.parser, sqlite3): fetch the board over HTTPS, turn every
description into text, and store the postings as new jobs, each with its
first status event, in one transaction, then record the board's run.

    python3 python_scan_baseline.py --init DB
    python3 python_scan_baseline.py URL CA_FILE DB
"""

import datetime
import html
import html.parser
import json
import re
import sqlite3
import ssl
import sys
import urllib.request

SCHEMA = """
CREATE TABLE job (
    id INTEGER PRIMARY KEY, dedup_key TEXT NOT NULL UNIQUE, url TEXT NOT NULL,
    canonical_url TEXT NOT NULL, source TEXT NOT NULL, board TEXT, external_id TEXT,
    company TEXT NOT NULL, title TEXT NOT NULL, location TEXT NOT NULL DEFAULT '',
    remote INTEGER NOT NULL DEFAULT 0, department TEXT, description TEXT NOT NULL DEFAULT '',
    posted_at TEXT, first_seen_at TEXT NOT NULL, last_seen_at TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'new', status_at TEXT NOT NULL);
CREATE INDEX job_status_idx ON job (status);
CREATE INDEX job_canonical_url_idx ON job (canonical_url);
CREATE INDEX job_company_idx ON job (company);
CREATE TABLE status_event (
    id INTEGER PRIMARY KEY, job_id INTEGER NOT NULL REFERENCES job (id),
    from_status TEXT, to_status TEXT NOT NULL, at TEXT NOT NULL);
CREATE INDEX status_event_job_idx ON status_event (job_id);
CREATE TABLE board (id INTEGER PRIMARY KEY, slug TEXT NOT NULL, last_run_at TEXT, last_count INTEGER);
INSERT INTO board (slug) VALUES ('acme');
"""

BLOCKS = {"p", "div", "br", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "section", "article"}
REMOTE = re.compile(r"\b(remote|anywhere|distributed|work from home|wfh|telecommute)\b", re.I)


class TextOf(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.skipping = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skipping += 1
        elif tag == "li":
            self.parts.append("\n\u2022 ")
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skipping = max(0, self.skipping - 1)
        elif tag in BLOCKS:
            self.parts.append("\n")

    def handle_data(self, data):
        if not self.skipping:
            self.parts.append(data)


def to_text(content):
    if "&lt;" in content and "<" not in content:
        content = html.unescape(content)
    parser = TextOf()
    parser.feed(content)
    parser.close()
    lines = [" ".join(line.split()) for line in "".join(parser.parts).split("\n")]
    return re.sub(r"\n{3,}", "\n\n", "\n".join(lines)).strip()


def main():
    if sys.argv[1] == "--init":
        db = sqlite3.connect(sys.argv[2])
        db.executescript(SCHEMA)
        db.commit()
        return
    url, ca_file, db_path = sys.argv[1:4]
    context = ssl.create_default_context(cafile=ca_file)
    request = urllib.request.Request(url, headers={"Accept": "application/json"})
    with urllib.request.urlopen(request, context=context, timeout=30) as answer:
        board = json.load(answer)
    now = datetime.datetime.now(datetime.timezone.utc).isoformat()
    db = sqlite3.connect(db_path)
    db.execute("PRAGMA journal_mode = WAL")
    inserted = 0
    with db:
        for job in board["jobs"]:
            url = job.get("absolute_url") or ""
            title = job.get("title") or ""
            if not url.strip() or not title.strip():
                continue
            company = "Acme"
            key = f"{company.lower()}|{' '.join(title.lower().split())}"
            canonical = url.split("?")[0].rstrip("/").lower()
            found = db.execute("SELECT id FROM job WHERE dedup_key = ? OR canonical_url = ? LIMIT 1",
                               (key, canonical)).fetchone()
            if found:
                continue
            location = (job.get("location") or {}).get("name") or ""
            departments = [d.get("name") for d in job.get("departments") or [] if d.get("name")]
            posted = job.get("first_published") or job.get("updated_at")
            if posted:
                posted = datetime.datetime.fromisoformat(posted).astimezone(datetime.timezone.utc).isoformat()
            job_id = db.execute(
                "INSERT INTO job (dedup_key, url, canonical_url, source, board, external_id, company, title,"
                " location, remote, department, description, posted_at, first_seen_at, last_seen_at, status,"
                " status_at) VALUES (?, ?, ?, 'greenhouse', 'acme', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'new', ?)"
                " RETURNING id",
                (key, url, canonical, str(job.get("id")), company, title, location,
                 bool(REMOTE.search(location)), departments[0] if departments else None,
                 to_text(job.get("content") or ""), posted, now, now, now)).fetchone()[0]
            db.execute("INSERT INTO status_event (job_id, from_status, to_status, at) VALUES (?, NULL, 'new', ?)",
                       (job_id, now))
            inserted += 1
    with db:
        db.execute("UPDATE board SET last_run_at = ?, last_count = ? WHERE slug = 'acme'",
                   (now, len(board["jobs"])))
    print(json.dumps({"boards": 1, "fetched": len(board["jobs"]), "new_jobs": inserted, "errors": 0}))


if __name__ == "__main__":
    main()
