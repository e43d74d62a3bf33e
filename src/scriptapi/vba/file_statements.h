#pragma once

// The built-in functions on files. Their arguments have passed the check against the declarations in
// function_table.cpp. Each answers whether it succeeded; none has an error text of its own, except where
// a name is refused for the kind of file it names (ScriptError::NotARegularFile), and Kill's.

#include <zodar/script_call.h>

#include <QString>

namespace VbaFile {

// The table of open files.
bool FreeFile(JSApiArguments& arguments, KJSVariant& result);
HRESULT Open(JSApiArguments& arguments, KJSVariant& result);
bool Close(JSApiArguments& arguments, KJSVariant& result);
bool Reset(JSApiArguments& arguments, KJSVariant& result);
bool FileAttr(JSApiArguments& arguments, KJSVariant& result);

// An open file. Reading at its end succeeds and yields nothing.
bool Get(JSApiArguments& arguments, KJSVariant& result);
bool Put(JSApiArguments& arguments, KJSVariant& result);
bool Input(JSApiArguments& arguments, KJSVariant& result);
bool LineInput(JSApiArguments& arguments, KJSVariant& result);
bool Write(JSApiArguments& arguments, KJSVariant& result);
bool Eof(JSApiArguments& arguments, KJSVariant& result);
bool LOF(JSApiArguments& arguments, KJSVariant& result);
bool Loc(JSApiArguments& arguments, KJSVariant& result);
bool Seek(JSApiArguments& arguments, KJSVariant& result);

// Files and folders by name.
bool ChDir(JSApiArguments& arguments, KJSVariant& result);
bool ChDrive(JSApiArguments& arguments, KJSVariant& result);
bool CurDir(JSApiArguments& arguments, KJSVariant& result);
HRESULT Dir(JSApiArguments& arguments, KJSVariant& result);
HRESULT FileCopy(JSApiArguments& arguments, KJSVariant& result);
bool FileDateTime(JSApiArguments& arguments, KJSVariant& result);
HRESULT FileLen(JSApiArguments& arguments, KJSVariant& result);
bool GetAttr(JSApiArguments& arguments, KJSVariant& result);
bool SetAttr(JSApiArguments& arguments, KJSVariant& result);
// Removes every file that the pattern matches, or none; the error names the file that keeps it from doing so.
HRESULT Kill(JSApiArguments& arguments, KJSVariant& result, KJSVariant& error);
bool MkDir(JSApiArguments& arguments, KJSVariant& result);
bool RmDir(JSApiArguments& arguments, KJSVariant& result);

// The failure for a file that could not be used: NotARegularFile when the path names a pipe, a socket or a
// device, else the plain failure.
HRESULT FailureFor(const QString& path);

} // namespace VbaFile
