// The constants of the built-in functions. Each is a global, and a member of its enumeration as well:
// jsYesNo and JSMsgBoxStyle.jsYesNo.
for (const [enumeration, constants] of Object.entries({
    JSMsgBoxStyle: {
        jsOKOnly: 0, jsOKCancel: 1, jsAbortRetryIgnore: 2, jsYesNoCancel: 3, jsYesNo: 4, jsRetryCancel: 5,
        jsCritical: 16, jsQuestion: 32, jsExclamation: 48, jsInformation: 64,
        jsDefaultButton1: 0, jsDefaultButton2: 256, jsDefaultButton3: 512, jsDefaultButton4: 768,
        jsApplicationModal: 0, jsSystemModal: 4096, jsMsgBoxHelpButton: 16384, jsMsgBoxSetForeground: 65536,
        jsMsgBoxRight: 524288, jsMsgBoxRtlReading: 1048576,
    },
    JSMsgBoxResult: {
        jsResultOK: 1, jsResultCancel: 2, jsResultAbort: 3, jsResultRetry: 4, jsResultIgnore: 5,
        jsResultYes: 6, jsResultNo: 7,
    },
    JSAppWinStyle: {
        jsHide: 0, jsNormalFocus: 1, jsMinimizedFocus: 2, jsMaximizedFocus: 3, jsNormalNoFocus: 4,
        jsMinimizedNoFocus: 6,
    },
    JSFileAttribute: { jsNormal: 0, jsReadOnly: 1, jsHidden: 2, jsSystem: 4, jsDirectory: 16, jsArchive: 32 },
    JSOpenMode: { jsInput: 1, jsOutput: 2, jsAppend: 3, jsBinary: 4, jsRandom: 5 },
    JSOpenAccess: { jsRead: 1, jsWrite: 2, jsReadWrite: 3 },
    JSOpenLock: { jsLockRead: 1, jsLockWrite: 2, jsLockReadWrite: 3, jsShared: 4 },
})) {
    Object.assign(globalThis, constants, { [enumeration]: Object.freeze(constants) });
}
