#pragma once
#include <map>
#include <sys/stat.h>
#include "shell/Planted.h"
  #  include <sqlite3.h>                    // crossing
#include <curl/curl.h>                      // crossing
