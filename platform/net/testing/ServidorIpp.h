#pragma once
// A small IPP printer on 127.0.0.1 for tests: one queue that answers the
// printer's attributes and takes jobs (Print-Job, or Create-Job and
// Send-Document), keeping each job's attributes as received and its
// document. The CUPS client reaches it through CUPS_SERVER (Endereco()),
// so a test prints with the system's `lp` and reads back what the job
// carried, without a print server of the machine.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net::teste {

struct TTrabalhoIpp {
    std::string Operacao;   // "Print-Job" or "Create-Job"
    std::string Fila;       // the queue named by printer-uri
    // Operation and job attributes by name, each with its values as text:
    // integers and enums in decimal, booleans "true"/"false", ranges "a-b";
    // members of a collection as "collection.member".
    std::map<std::string, std::vector<std::string>> Atributos;
    std::string Documento;

    // The first value of the attribute, "" when the job has none.
    std::string Valor(const std::string& nome) const;
};

class TServidorIppTeste {
public:
    explicit TServidorIppTeste(std::string fila = "Teste");
    ~TServidorIppTeste();
    TServidorIppTeste(const TServidorIppTeste&) = delete;
    TServidorIppTeste& operator=(const TServidorIppTeste&) = delete;

    int Porta() const;
    std::string Endereco() const;   // "127.0.0.1:port", for CUPS_SERVER
    std::vector<TTrabalhoIpp> Trabalhos() const;
    std::vector<std::string> Operacoes() const;   // every request's operation, in order

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// While it lives, the CUPS client of this process and of the programs it
// starts talks to the server (CUPS_SERVER), unencrypted; afterwards as before.
class TCupsServerDefinido {
public:
    explicit TCupsServerDefinido(const TServidorIppTeste& s);
    ~TCupsServerDefinido();
    TCupsServerDefinido(const TCupsServerDefinido&) = delete;
    TCupsServerDefinido& operator=(const TCupsServerDefinido&) = delete;

private:
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> anteriores_;
};

}  // namespace net::teste
