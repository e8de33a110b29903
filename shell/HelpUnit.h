// The program's help and the opening of addresses outside the program.
//
// The help is a folder "help" of HTML pages beside the program, organised by
// subject: "index.html" is the table of contents, each other page holds the
// sections of one subject. A section carries the ids of the topics it is
// written for (the TopicID of a page or dialog, compared without regard to
// case), so a topic opens its page at its section. A topic may also have a
// page "<topic>.html" of its own. A topic without either opens the contents.
//
// Every address the program opens goes through one URL opener (the desktop's
// browser in the program; tests install their own). Addresses that come from
// outside the program (settings, the information feed) are opened only when
// they are web addresses (http or https).
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens an address outside the program; true when it was handed on.
using TVtUrlOpener = std::function<bool(const QUrl &url)>;
// Installs the opener (an empty one restores the desktop's); returns the
// previous one.
TVtUrlOpener SetVtUrlOpener(TVtUrlOpener opener);
// Opens the address through the opener in use.
bool VtOpenUrl(const QUrl &url);

// True for a well-formed http or https address with a host.
bool VtIsWebAddress(const QString &address);
// Opens the address only when it is a web address; anything else is refused
// (and logged). True when it was handed on; when nothing on the desktop
// takes it, a message gives the address to copy into a browser.
bool VtOpenWebAddress(const QString &address);
// Shows a folder in the desktop's file manager; without one a message gives
// the path to copy.
bool VtOpenFolder(const QString &path);

// The help folder: "help" in the program's folder.
QString VtHelpFolder();
// The page of a topic in a help folder: "<topic>.html" when it exists (the
// name compared without regard to case), else "index.html"; '' when neither
// exists. A topic that is empty or holds anything but letters, digits, '_'
// and '-' has no page of its own.
QString VtHelpPagePath(const QString &topic, const QString &folder);
// Where a topic opens in a help folder: its own page "<topic>.html", else the
// page holding an element with the topic as its id (the address then has the
// id as its fragment), else the contents; invalid when the folder holds no
// page for it and no contents.
QUrl VtHelpTopicUrl(const QString &topic, const QString &folder);
// The ids of the elements of a help page (id="..." in its tags).
QStringList VtHelpPageIds(const QString &pageFile);
// Opens the help at a topic (or its contents); false when the program has no
// help pages, or no browser takes them (a message then gives the page's
// path to copy).
bool VtOpenHelpTopic(const QString &topic);
// Opens the help's table of contents.
void ShowHelpContents();

// Makes these pages the program's help: the help of dialogs and pages
// (ShowHelpTopic) and the help button of message boxes (the contents). The
// program calls it once at start-up.
void RegisterShellHelp();
