#pragma once
// The store of fiscal XML documents (REPOSITORIO_XML): one row per document,
// reached only through the integer column of the row that owns it. Every
// writer stores through GravarXML inside the transaction that updates its
// own row, so the document and its pointer are committed together. The
// column is binary: a document is kept as its bytes (one an outside party
// sent, as it came), and read back as UTF-8 text through xml::TextoXmlEmUtf8.
#include <string>

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db

namespace quarv {

class TDMRepositorioXML {
public:
    TDMRepositorioXML() = delete;

    // Takes the next GEN_REPOSITORIO_XML_ID (consumed even if the caller
    // rolls back), inserts the bytes unchanged on the caller's transaction
    // and returns the new ID. Nothing is committed here.
    static int GravarXML(const std::string& XML, db::TIBTransaction& Transacao);
    // The stored document of a row as UTF-8 text ("" for a missing row or a
    // null one), read
    // on a read-committed transaction of its own (on the main connection
    // when BancoDados is null).
    static std::string LerXML(int ID, db::TIBDatabase* BancoDados = nullptr);
    // The file's bytes, with "<?xml version="1.0" encoding="UTF-8"?>" in
    // front when the text has no "<?" ... "?>" instruction.
    static std::string CarregarArquivoXML(const std::string& Arquivo);
    // The same of bytes already read.
    static std::string ComDeclaracaoXML(std::string Texto);
};

}  // namespace quarv
