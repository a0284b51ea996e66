// The Asio and Beast implementation, compiled once here instead of in every unit that uses them
// (the units see only declarations: zibo::beast sets the separate-compilation switches).
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
