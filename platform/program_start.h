// Starts of the device's own programs: documents and programs through the shell's "open" verb, web
// addresses in the browser, the messaging client with a command line, and finding a program of
// another vendor by its install folder.
#pragma once

#include <string>

// Expands `file` (paths.h), logs the start and opens it with the shell; the parameters reach the
// program as given. True when the shell reports success; the program is not waited for.
bool execute_file(const std::u16string& file, const std::u16string& parameters);

// Opens the address in the browser ("iexplore.exe" with the address as its parameters). Only web
// pages open there: an http or https address as it is, an address without a scheme
// ("www.example.com") as an http one; any other scheme (file:, javascript:, ...) opens nothing.
void open_url(const std::u16string& url);

// Starts the messaging client with the command line as given: "\Windows\Tmail.exe" when the
// system's major version is above 2, else "\Windows\pmail.exe". Nothing is reported.
void run_mail_client(const std::u16string& command_line);

// Opens the messaging client's SMS composer on the first store whose name contains "SMS", to the
// number with the body; nothing when there is no such store. Double quotes are taken out of the
// number and the body, so that each stays one argument of the client's command line.
void compose_sms(const std::u16string& number, const std::u16string& body);

// path = the "InstallDir" of HKEY_LOCAL_MACHINE\Software\Apps\<app key>, '\' and the file name;
// false when there is no install folder (path unchanged) or no such file (path set all the same).
bool find_installed_file(const std::u16string& app_key, const std::u16string& file_name,
                         std::u16string& path);
