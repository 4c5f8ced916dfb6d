#pragma once
// Client of the tax authority's SPED external-tables service: the list of
// the tables a system publishes (SPED Fiscal, SPED PIS/COFINS) and the
// download of one table version. The consultation host is the caller's
// setting; a download goes only to an https address on that host or on one
// of the hosts the caller allows, and the bytes must match the hash the list
// gives for the entry (MD5, SHA-1 or SHA-256 in hex, told apart by length).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace net {

class THttpClient;

// "host[:port]" of an https address, in lower case, without ":443"; "" when
// the address is not https or carries credentials.
std::string AutoridadeHttps(std::string_view url);
// The address is https on the host of `base` or on one of `hosts`
// ("host" or "host:port").
bool UrlEmHostPermitido(std::string_view url, std::string_view base, const std::vector<std::string>& hosts);

struct TTabelaExternaSped {
    std::string Id;
    std::string Pacote;  // description of the package that holds the table
    std::string Tipo;
    std::string Descricao;
    std::string Versao;
    std::string DataCriacao;
    std::string DataVersao;
    std::string Hash;
};

class ESpedTabelas : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TSpedTabelas {
public:
    TSpedTabelas();
    ~TSpedTabelas();
    TSpedTabelas(const TSpedTabelas&) = delete;
    TSpedTabelas& operator=(const TSpedTabelas&) = delete;

    // Base address of the consultation service ("https://host[:port]").
    std::string Host;
    // Further hosts ("host" or "host:port") a download address may name.
    std::vector<std::string> HostsDownload;
    // Folder the downloads go to.
    std::string PastaDestino;
    THttpClient& Cliente();

    // Lists the tables of a system ("spedfiscal", "spedPiscofins") and adds
    // them to Tabelas. Raises on a failed request or an answer that is not
    // the service's.
    void ListarTabelas(std::string_view codigoSistema);
    std::vector<TTabelaExternaSped> Tabelas;
    void Limpar() { Tabelas.clear(); }

    // Downloads the version of the table into PastaDestino/nomeArquivo;
    // false (nothing left there) when the transfer fails, the address is
    // not allowed or the bytes do not match the listed hash.
    bool Baixar(std::string_view id, std::string_view versao, std::string_view nomeArquivo);
    // Why the last Baixar returned false.
    std::string UltimoErro;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
