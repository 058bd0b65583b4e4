# Writes a C++ source that holds a text file of the repository as a string,
# so that the program carries the file inside and reads no file at run time.
# Run with -DINPUT=<file> -DOUTPUT=<source> -DNAME=<function> -DNAMESPACE=<namespace>;
# the source defines `QByteArrayView NAMESPACE::NAME()`, the file's bytes as they are.
file(READ ${INPUT} text)
set(delimiter "text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds \")${delimiter}\"\", which would end the string early")
endif()
file(RELATIVE_PATH shown ${CMAKE_CURRENT_LIST_DIR}/.. ${INPUT})
set(source "// Made from ${shown} by cmake/EmbedText.cmake at build time.\n")
string(APPEND source "#include <QByteArrayView>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND source "QByteArrayView ${NAME}()\n{\n")
string(APPEND source "    static constexpr char text[] = R\"${delimiter}(${text})${delimiter}\";\n")
string(APPEND source "    return QByteArrayView(text, sizeof(text) - 1);\n}\n\n} // namespace ${NAMESPACE}\n")
# Rewritten only when it changes, so nothing is rebuilt for nothing.
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
